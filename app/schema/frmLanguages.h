#pragma once
// The language browser: the procedural languages of the database with trusted flag, call
// handler, compiler and comment; create, drop (the built-in C, sql and internal refused), comment.
#include "ObjectBrowser.h"

class QPushButton;

class frmLanguages : public schema::ObjectBrowser {
    Q_OBJECT
public:
    explicit frmLanguages(QWidget* parent = nullptr);

    void cmdCreateLang_Click();
    void cmdDropLang_Click() { DropSelected(QStringLiteral("cmdDropLang_Click")); }
    void lstLang_Click() { List_Click(); }

    QPushButton* cmdCreateLang = nullptr;
    QPushButton* cmdDropLang = nullptr;
    QPushButton* cmdComment = nullptr;
    QPushButton* cmdRefresh = nullptr;

protected:
    bool DropRefused() override;
    QString DropStatement() const override;
};
