#pragma once
// The sequence browser: the sequences of the database with owner, access list, comment and
// their live values (read from the sequence, 64-bit); create, drop, comment. The comment
// editor calls back the list's click handler, which reads the selected sequence again.
#include "ObjectBrowser.h"

class QPushButton;

class frmSequences : public schema::ObjectBrowser, public SequenceListHost {
    Q_OBJECT
public:
    explicit frmSequences(QWidget* parent = nullptr);

    void cmdCreateSeq_Click();
    void cmdDropSeq_Click() { DropSelected(QStringLiteral("cmdDropSeq_Click")); }
    void lstSeq_Click() override { List_Click(); }

    QPushButton* cmdCreateSeq = nullptr;
    QPushButton* cmdDropSeq = nullptr;
    QPushButton* cmdComment = nullptr;
    QPushButton* cmdRefresh = nullptr;

    // "Yes" for a true boolean as the server or the driver writes it ("t", "1", "true").
    static QString YesNo(const QString& boolText);

protected:
    QString ListQuery(bool showSystem) const override;
    void FillDetails(ado::Recordset& row) override;
    QString DropStatement() const override;
};
