#pragma once
// The function browser: every function of the database (overloads as entries of their own,
// procedures and aggregates named as such) with owner, argument types, return type, source,
// language and comment; create, drop by exact signature, comment.
#include "ObjectBrowser.h"

class QPushButton;

class frmFunctions : public schema::ObjectBrowser {
    Q_OBJECT
public:
    explicit frmFunctions(QWidget* parent = nullptr);

    void cmdCreateFunc_Click();
    void cmdDropFunc_Click() { DropSelected(QStringLiteral("cmdDropFunc_Click")); }
    void lstFunc_Click() { List_Click(); }

    QPushButton* cmdCreateFunc = nullptr;
    QPushButton* cmdDropFunc = nullptr;
    QPushButton* cmdComment = nullptr;
    QPushButton* cmdRefresh = nullptr;

protected:
    QString ListQuery(bool showSystem) const override;
    QString DropStatement() const override;
};
