#pragma once
// The six-step query wizard: tables, joins, columns, criteria, sort order and options; OK
// writes the SELECT it built into the SQL window that opened it. The wizard is bound to that
// window by the window's id (forms::IdOf) kept as decimal text in Tag, and looks it up again
// at OK, since the window may have been closed meanwhile.
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSQLWizard : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its load (the server's release, the available tables).
    explicit frmSQLWizard(QWidget* parent = nullptr);

    // The calling SQL window's id as decimal text; set by that window right after the load.
    QString Tag;

    // The window
    QLabel* picStrip;
    QTabWidget* tabWizard;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdOK;

    // Step 1, tables
    QListWidget* lstAllTables;
    QCheckBox* chkSystemTables;
    QPushButton* cmdAddTable;
    QPushButton* cmdRemoveTable;
    QListWidget* lstIncTables;

    // Step 2, joins
    QComboBox* cboJColumn1;
    QGroupBox* fraJType;
    std::array<QRadioButton*, 4> optJType;
    QGroupBox* fraJOperator;
    std::array<QRadioButton*, 6> OptJOperator;
    QComboBox* cboJColumn2;
    QCheckBox* chkSystemColumns1;
    QPushButton* cmdAddJoin;
    QPushButton* cmdRemoveJoin;
    QLineEdit* txtPrimaryTable;
    QListWidget* lstJoins;

    // Step 3, columns
    QListWidget* lstAllColumns;
    QListWidget* lstIncColumns;
    QPushButton* cmdAddColumn;
    QPushButton* cmdRemoveColumn;
    QPushButton* cmdColumnUp;
    QPushButton* cmdColumnDown;
    QComboBox* cboCustomColumn;
    QPushButton* cmdAddCustomColumn;
    QCheckBox* chkSystemColumns2;

    // Step 4, criteria
    QLabel* lblBoolean;
    QComboBox* cboBoolean;
    QComboBox* cboWhereCols;
    QComboBox* cboOperator;
    QLabel* lblValue;
    QLineEdit* txtValue;
    QPushButton* cmdAddCriteria;
    QPushButton* cmdRemoveCriteria;
    QListWidget* lstCriteria;
    QCheckBox* chkSystemColumns3;

    // Step 5, sort
    QListWidget* lstAllSortCols;
    QListWidget* lstIncSortCols;
    QPushButton* cmdAddAsc;
    QPushButton* cmdAddDesc;
    QPushButton* cmdRemoveSortCol;
    QPushButton* cmdSortColUp;
    QPushButton* cmdSortColDown;
    QCheckBox* chkSystemColumns4;

    // Step 6, options
    QCheckBox* chkDistinct;
    QCheckBox* chkLimit;
    QLineEdit* txtLimit;
    QCheckBox* chkOffset;
    QLineEdit* txtOffset;

    // Guard flags of the page change (see tabWizard_Click).
    bool bTabNav = false;
    bool bTabRevert = false;

    // The window and steps 1 and 2
    void Form_Load();
    void tabWizard_Click(int previousTab);
    void cmdNext_Click();
    void cmdPrevious_Click();
    void Get_Tables();
    void cmdAddTable_Click();
    void lstAllTables_DblClick();
    void cmdRemoveTable_Click();
    void lstIncTables_DblClick();
    void chkSystemTables_Click();
    void Get_JoinCols();
    void Get_NextJoinCols();
    void cmdAddJoin_Click();
    void cmdRemoveJoin_Click();
    void chkSystemColumns1_Click();
    void lstAllTables_Click();
    void lstIncTables_Click();
    void lstJoins_Click();
    void cboJColumn1_Click();
    void cboJColumn2_Click();

    // Steps 3 to 6 and OK
    void Get_Columns();
    void Get_WhereCols();
    void Get_SortCols();
    void cmdAddColumn_Click();
    void lstAllColumns_DblClick();
    void cmdRemoveColumn_Click();
    void lstIncColumns_DblClick();
    void cmdAddCustomColumn_Click();
    void cmdColumnUp_Click();
    void cmdColumnDown_Click();
    void chkSystemColumns2_Click();
    void cboOperator_Click();
    void cmdAddCriteria_Click();
    void cmdRemoveCriteria_Click();
    void lstCriteria_DblClick();
    void chkSystemColumns3_Click();
    void cmdAddAsc_Click();
    void lstAllSortCols_DblClick();
    void cmdAddDesc_Click();
    void cmdRemoveSortCol_Click();
    void lstIncSortCols_DblClick();
    void cmdSortColUp_Click();
    void cmdSortColDown_Click();
    void chkSystemColumns4_Click();
    void chkLimit_Click();
    void chkOffset_Click();
    void lstAllColumns_Click();
    void lstIncColumns_Click();
    void lstCriteria_Click();
    void lstAllSortCols_Click();
    void lstIncSortCols_Click();
    void cmdOK_Click();

    // The statement the lists describe now (what OK writes back).
    QString BuildSelect() const;

private:
    void setupUi();
    void showPage(int page);
    // The column items of one included table, in column order, from the catalogue.
    QStringList tableColumns(const QString& tableItem, bool systemColumns);
    // The step's list, or nullptr for the criteria step's combo box.
    void loadColumns(QListWidget* list, QCheckBox* systemBox, const QString& where);

    int m_page = 0;   // the page showing, handed to tabWizard_Click as the one before
};
