#pragma once
// The trigger browser: the triggers of the database with their table, function and type in
// words; create, drop on its table, comment. The server's own triggers (those enforcing foreign
// keys and deferred unique constraints) stay hidden unless "Show System" is ticked.
#include "ObjectBrowser.h"

class QPushButton;

class frmTriggers : public schema::ObjectBrowser {
    Q_OBJECT
public:
    explicit frmTriggers(QWidget* parent = nullptr);

    void cmdCreateTrig_Click();
    void cmdDropTrig_Click() { DropSelected(QStringLiteral("cmdDropTrig_Click")); }
    void lstTrig_Click() { List_Click(); }

    QPushButton* cmdCreateTrig = nullptr;
    QPushButton* cmdDropTrig = nullptr;
    QPushButton* cmdComment = nullptr;
    QPushButton* cmdRefresh = nullptr;

protected:
    QString ListQuery(bool showSystem) const override;
    void FillDetails(ado::Recordset& row) override;
    QString DropStatement() const override;
};
