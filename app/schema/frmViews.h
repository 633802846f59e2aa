#pragma once
// The view browser: the views of the database (materialized ones among them) with owner, access
// list, definition and comment; create, drop, comment, and the rows of a view in a read-only
// result window.
#include "ObjectBrowser.h"

class QPushButton;

class frmViews : public schema::ObjectBrowser {
    Q_OBJECT
public:
    explicit frmViews(QWidget* parent = nullptr);

    void cmdCreateView_Click();
    void cmdDropView_Click() { DropSelected(QStringLiteral("cmdDropView_Click")); }
    void cmdViewData_Click();
    void lstView_Click() { List_Click(); }

    QPushButton* cmdCreateView = nullptr;
    QPushButton* cmdDropView = nullptr;
    QPushButton* cmdComment = nullptr;
    QPushButton* cmdViewData = nullptr;
    QPushButton* cmdRefresh = nullptr;

protected:
    QString DropStatement() const override;
};
