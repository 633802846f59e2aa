#pragma once
// The database editor: CREATE DATABASE for a name typed in lower case, run outside a
// transaction and not recorded in the revision log.
#include "ObjectEditor.h"

class QLineEdit;
class QPushButton;

class frmAddDatabase : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddDatabase(QWidget* parent = nullptr);

    void txtDatabase_Change();
    void cmdCreatedb_Click() { Create(QStringLiteral("cmdCreatedb_Click")); }

    QLineEdit* txtDatabase = nullptr;
    QPushButton* cmdCreatedb = nullptr;

protected:
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RunCreate(const QString& sql) override;
    void RefreshBrowser() override;
};
