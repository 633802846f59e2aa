#pragma once
// The table designer: a new table composed from column fragments, constraint clauses from the
// constraint builder and parent tables, previewed in the SQL view after every change and
// created in one transaction.
#include "TableClauses.h"
#include <QWidget>

class Kx_AdoSelector;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class UpDown;

class frmAddTable : public QWidget {
    Q_OBJECT
public:
    explicit frmAddTable(QWidget* parent = nullptr);

    void Form_Load();
    void txtTable_Change();
    void cboColumnType_Click();
    void cmdAddColumn_Click();
    void cmdDeleteColumn_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdAddConstraint_Click();
    void cmdDeleteConstraint_Click();
    void cmdUpConstraint_Click();
    void cmdDownConstraint_Click();
    void cmdAddInherit_Click();
    void cmdDeleteInherit_Click();
    void cmdUpInherit_Click();
    void cmdDownInherit_Click();
    void cmdCreate_Click();

    // The constraint builder hands its clause over here.
    void AddConstraint(const QString& clause);
    // The design as the lists hold it.
    tables::TableDesign design() const;
    // The statements Create sends, in order.
    QStringList statements() const;

    QString SerialColumn;

    QLineEdit* txtTable = nullptr;
    QLineEdit* txtColumnName = nullptr;
    QComboBox* cboColumnType = nullptr;
    QLineEdit* txtLength2 = nullptr;
    UpDown* udLength2 = nullptr;
    QLineEdit* txtLength = nullptr;
    UpDown* udLength = nullptr;
    QCheckBox* chkColumnNull = nullptr;
    QCheckBox* chkPrimaryKey = nullptr;
    QLineEdit* txtDefault = nullptr;
    QPushButton *cmdAddColumn = nullptr, *cmdDeleteColumn = nullptr, *cmdDown = nullptr, *cmdUp = nullptr;
    QPushButton *cmdAddConstraint = nullptr, *cmdDeleteConstraint = nullptr, *cmdDownConstraint = nullptr, *cmdUpConstraint = nullptr;
    QPushButton *cmdAddInherit = nullptr, *cmdDeleteInherit = nullptr, *cmdDownInherit = nullptr, *cmdUpInherit = nullptr;
    QPushButton* cmdCreate = nullptr;
    Kx_AdoSelector* kxsTables = nullptr;
    QListWidget *lstColumns = nullptr, *lstConstraints = nullptr, *lstInherits = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Gen_SQL();
    void move(QListWidget* list, int by, const QString& word, const QString& where);
    void remove(QListWidget* list, const QString& message, const QString& where);
    QString serialFragment() const;
    void addSerialType();
};
