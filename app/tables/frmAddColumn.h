#pragma once
// The add-column dialog: one new column, and optionally its default, for the table the
// browser's Add Column command opened it on. The preview in the SQL view follows every input.
#include "TableClauses.h"
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class UpDown;

class frmAddColumn : public QWidget {
    Q_OBJECT
public:
    explicit frmAddColumn(QWidget* parent = nullptr);

    // The table the column goes to (its name as statements write it, and as the tree shows it).
    // It stays the target whatever is selected in the browser afterwards.
    void setTarget(const QString& quotedTable, const QString& displayName);
    QString targetTable() const { return m_table; }

    void Form_Load();
    void Gen_SQL();
    void cboColumnType_Click();
    void txtName_Change();
    void txtLength_Change();
    void txtLength2_Change();
    void txtDefault_Change();
    void cmdAddColumn_Click();

    // The column as the inputs describe it now.
    tables::NewColumn column() const;

    QLineEdit* txtName = nullptr;
    QComboBox* cboColumnType = nullptr;
    QLineEdit* txtLength = nullptr;
    UpDown* udLength = nullptr;
    QLineEdit* txtLength2 = nullptr;
    UpDown* udLength2 = nullptr;
    QLineEdit* txtDefault = nullptr;
    QPushButton* cmdAddColumn = nullptr;

private:
    QString m_table, m_display;
};
