#pragma once
// The index editor: CREATE [UNIQUE] INDEX on a user table's ticked columns with a chosen access
// method, previewed after every change; the index browser shows the new index.
#include "IndexStatement.h"
#include "ObjectEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAddIndex : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddIndex(QWidget* parent = nullptr);

    void cboTables_Click();
    void txtIndexName_Change() { Gen_SQL(); }
    void lstColumns_Click() { Gen_SQL(); }
    void chkUnique_Click() { Gen_SQL(); }
    void cboType_Click() { Gen_SQL(); }
    void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

    // The editor's inputs as they stand.
    schema::IndexDefinition Definition() const;

    QComboBox* cboTables = nullptr;
    QComboBox* cboTableoid = nullptr;   // hidden: the identifiers of cboTables' tables, entry for entry
    QLineEdit* txtIndexName = nullptr;
    QListWidget* lstColumns = nullptr;
    QCheckBox* chkUnique = nullptr;
    QComboBox* cboType = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    void FillChoices() override;
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RefreshBrowser() override;
};
