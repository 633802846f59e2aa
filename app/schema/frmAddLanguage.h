#pragma once
// The language editor: CREATE [TRUSTED] LANGUAGE with a call handler picked from the
// database's functions (the compiler text is for 7.x servers, which alone still take it).
#include "ObjectEditor.h"

class Kx_AdoSelector;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmAddLanguage : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddLanguage(QWidget* parent = nullptr);

    void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

    QLineEdit* txtName = nullptr;
    QCheckBox* chkTrusted = nullptr;
    Kx_AdoSelector* kxsHandler = nullptr;
    QLineEdit* txtCompiler = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    void FillChoices() override;
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RefreshBrowser() override;

private:
    QString head() const;   // "CREATE [TRUSTED] ... LANGUAGE <name>"
};
