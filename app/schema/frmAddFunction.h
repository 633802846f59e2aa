#pragma once
// The function editor: CREATE FUNCTION for a name, an ordered list of argument types, a return
// type, a language and the body (or the path of the library holding it), written as a literal
// that keeps any text as typed.
#include "ObjectEditor.h"

class Kx_AdoSelector;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmAddFunction : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddFunction(QWidget* parent = nullptr);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

    QLineEdit* txtName = nullptr;
    QComboBox* cboReturnType = nullptr;
    QComboBox* cboArguments = nullptr;
    QListWidget* lstArguments = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdRemove = nullptr;
    Kx_AdoSelector* kxsLanguage = nullptr;
    QPlainTextEdit* txtPath = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    void FillChoices() override;
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RefreshBrowser() override;

private:
    QString typeName(const QString& name) const;   // as the statement writes a type
    QString arguments() const;                      // "int4, text"
    QString language() const;
    void swap(int from, int to);
};
