#pragma once
// The view editor: CREATE VIEW from a name and a query typed or loaded from a file (line ends
// of any kind), recorded in the revision log like every other schema change.
#include "ObjectEditor.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmAddView : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddView(QWidget* parent = nullptr);

    void txtName_Change() { Gen_SQL(); }
    void txtSQL_Change() { Gen_SQL(); }
    void cmdLoad_Click();
    void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

    QLineEdit* txtName = nullptr;
    QPlainTextEdit* txtSQL = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RefreshBrowser() override;

private:
    QString query() const;   // the query box's text with CR LF line ends
};
