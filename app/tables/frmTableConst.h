/*
 * Declares the form that turns one set of choices into a constraint clause. The selector signals
 * decide which frame and which referenced columns are visible, and the Add handlers all lead
 * through the private add() to AddConstraint.
 */
#pragma once
// The constraint builder: one PRIMARY KEY, UNIQUE, CHECK or FOREIGN KEY clause for the table
// designer, from the designer's columns as they were when the builder opened.
#include "TableClauses.h"
#include <QWidget>

class FrameStack;
class Kx_AdoSelector;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmTableConst : public QWidget {
    Q_OBJECT
public:
    explicit frmTableConst(QWidget* parent = nullptr);

    void Form_Load();
    // Item decides the frame; ItemText is not used.
    void kxsType_ItemSelected(const QString& Item, const QString& ItemText);
    // ItemText names the table whose columns are listed; Item is not used.
    void kxsTables_ItemSelected(const QString& Item, const QString& ItemText);
    void cmdAddPrimaryKey_Click();
    void cmdAddUnique_Click();
    void cmdAddCheck_Click();
    void cmdAddForeignKey_Click();
    void AddConstraint(const QString& clause);

    Kx_AdoSelector* kxsType = nullptr;
    QLineEdit* txtName = nullptr;
    FrameStack* fraKinds = nullptr;
    QGroupBox *fraPrimaryKey = nullptr, *fraUnique = nullptr, *fraCheck = nullptr, *fraForeignKey = nullptr;
    // The first three hold the designer's columns, the last those of the referenced table.
    QListWidget *lstPrimaryKeyCols = nullptr, *lstUniqueCols = nullptr, *lstForeignKeyCols = nullptr, *lstReferencedColumns = nullptr;
    QPlainTextEdit* txtCheck = nullptr;
    QTabWidget* tabForeignKey = nullptr;
    Kx_AdoSelector* kxsTables = nullptr;
    QPushButton *cmdAddPrimaryKey = nullptr, *cmdAddUnique = nullptr, *cmdAddCheck = nullptr, *cmdAddForeignKey = nullptr;

private:
    void add(tables::ConstraintKind kind, QListWidget* columns, const QString& where);
};
