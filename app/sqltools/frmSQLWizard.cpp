/*
 * Leads the user through up to six pages to a SELECT statement and puts it into the SQL window
 * that opened the wizard. The widgets themselves hold the choices as item texts, which BuildSelect
 * collects at the end. Moving forward fills the next page from the catalogue for the tables chosen
 * on the first one and empties what was chosen there before, except on the options page; moving
 * back only shows the earlier page. Steps are changed through showPage, because a click on a page
 * header is handled differently.
 */
#include "frmSQLWizard.h"
#include "WizardPages.h"
#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include "SystemFilter.h"
#include "Statements.h"
#include "AssembleSelect.h"
#include "ServerProfile.h"
#include "SqlText.h"
#include "Status.h"
#include "platform/forms/Twips.h"
#include "WizardItems.h"
#include "frmSQL.h"
#include "basGlobal.h"
#include "platform/ado/Ado.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace basMisc;
using namespace sqltools;

namespace {

// Put before the handler's name in the location text given to platform::trap.
const QString kWhere = QStringLiteral("frmSQLWizard, ");

// Sizes are kept in twips, as the window was drawn.
constexpr int tw(int t) { return forms::TwipsToPixels(t); }

// A list's "text": its selected item, or empty.
int selectedRow(const QListWidget* l) {
    // Being current is not enough: Ctrl+click can deselect an item that stays current. Such a list
    // counts as having no selection and gives -1.
    const QListWidgetItem* it = l->currentItem();
    return it && it->isSelected() ? l->row(it) : -1;
}
QString listText(const QListWidget* l) {
    const int r = selectedRow(l);
    return r < 0 ? QString() : l->item(r)->text();
}
// Returns the items in list order, selected or not. That order carries through to the catalogue
// queries and to the parts handed to AssembleSelect.
QStringList listItems(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
QStringList comboItems(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}
void clearList(QListWidget* l) {
    l->clear();
    l->setCurrentRow(-1);
}
// With index -1 the current text is empty, which is how the click handlers recognise that nothing
// was chosen.
void clearCombo(QComboBox* c) {
    c->clear();
    c->setCurrentIndex(-1);
}
// Makes the row both current and selected, the two things selectedRow checks for.
void selectRow(QListWidget* l, int row) { l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }
// The tip repeats the selected text in full, for names wider than the list. With no selection the
// tip becomes empty.
void refreshTip(QListWidget* l) { l->setToolTip(listText(l)); }

// Returns void so that a handler can report and leave in one statement, as in "return
// inputError(...)".
void inputError(const QString& prompt) { ui::MsgBox(prompt, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error")); }

// Moves the selected item of `from` to `to` (as `textFor` makes it) and selects the item
// before the removed one, or the first. False, with the message, when nothing is selected.
bool moveSelected(QListWidget* from, QListWidget* to, const QString& message,
                  const std::function<QString(const QString&)>& textFor = {}) {
    const int row = selectedRow(from);
    if (row < 0) {
        inputError(message);
        return false;
    }
    const QString text = from->item(row)->text();
    // An empty textFor leaves the text as it is. The sort page passes a function here to add a
    // direction to the column name or to take it off again.
    to->addItem(textFor ? textFor(text) : text);
    // takeItem removes the item from the list and passes its ownership to the caller, so it has to
    // be deleted here.
    delete from->takeItem(row);
    from->setCurrentRow(-1);
    // Removing row 3 selects row 2; removing row 0 selects the new row 0. Repeated clicks can so
    // work through a list without selecting again.
    if (from->count() > 0) selectRow(from, std::max(row - 1, 0));
    refreshTip(from);
    refreshTip(to);
    return true;
}

// Swaps the texts of two neighbours instead of moving the items, then moves the selection along.
// With row 2 and delta -1, rows 1 and 2 exchange texts and row 1 is selected. The checks on the
// first and last row keep row + delta inside the list.
void moveWithin(QListWidget* l, int delta) {
    const int row = selectedRow(l);
    if (row < 0) return inputError(QStringLiteral("You must select a column to move!"));
    if (delta < 0 && row == 0) return inputError(QStringLiteral("This column is already at the top!"));
    if (delta > 0 && row == l->count() - 1) return inputError(QStringLiteral("This column is already at the bottom!"));
    const QString mine = l->item(row)->text();
    l->item(row)->setText(l->item(row + delta)->text());
    l->item(row + delta)->setText(mine);
    selectRow(l, row + delta);
}

// Made without a parent, like the other widgets from these helpers. Qt gives it one when the
// layout holding it is added to the page's layout.
QPushButton* button(const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption);
    b->setToolTip(tip);
    return b;
}
// Single selection matters beyond looks: moveSelected and moveWithin work on one row only.
QListWidget* list(const QString& tip) {
    auto* l = new QListWidget;
    l->setToolTip(tip);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // quoted "table"."column" names are long: shown whole, with a scroll bar, never cut short
    l->setTextElideMode(Qt::ElideNone);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return l;
}
// A drop-down whose open list is as wide as its widest entry.
class WideComboBox : public QComboBox {
public:
    // Measured at each opening, since the entries are reloaded while the window is open. With a
    // box 180 pixels wide and a longest text of 220, the list becomes 260 wide; it never gets
    // narrower than the box.
    void showPopup() override {
        int widest = width();
        for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)) + 40);
        view()->setMinimumWidth(widest);
        QComboBox::showPopup();
    }
};
QComboBox* dropDown(const QString& tip) {
    auto* c = new WideComboBox;
    c->setToolTip(tip);
    c->view()->setTextElideMode(Qt::ElideNone);
    return c;
}
// Four pages have such a box of their own. Each affects only the columns offered on its page, and
// toggling it reloads that page.
QCheckBox* systemColumnsBox() {
    auto* c = new QCheckBox(QStringLiteral("Show System Columns?"));
    c->setToolTip(QStringLiteral("Do you wish to list system columns as well as normal columns?"));
    return c;
}
QLabel* question(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
// The stretch at both ends keeps the buttons in the middle of the height beside their lists.
QVBoxLayout* buttonColumn(std::initializer_list<QWidget*> widgets) {
    auto* v = new QVBoxLayout;
    v->addStretch();
    for (QWidget* w : widgets) v->addWidget(w);
    v->addStretch();
    return v;
}
// Adds the next page with a blank caption; the question at its top serves as the title. The order
// of the calls in setupUi sets the page numbers 0 to 5 that cmdNext_Click and cmdPrevious_Click
// switch on.
QVBoxLayout* page(QTabWidget* tabs, const QString& heading) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(3);
    v->addWidget(question(heading));
    tabs->addTab(w, QStringLiteral(" "));
    return v;
}

} // namespace

// The widgets must exist before Form_Load, which sets their state and queries the server. Creating
// the wizard therefore already needs the connection.
frmSQLWizard::frmSQLWizard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSQLWizard"));
    setWindowTitle(QStringLiteral("SQL Wizard"));
    setupUi();
    Form_Load();
}

// Builds the frame, the buttons and the six pages, and connects the signals last, so that filling
// drop-downs and adding pages does not call handlers during construction.
void frmSQLWizard::setupUi() {
    // the coloured strip down the left; the pages and, below them at the right, the buttons
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, tw(135), 0);
    outer->setSpacing(tw(30));
    picStrip = new QLabel(this);
    picStrip->setFixedWidth(tw(465));
    picStrip->setAutoFillBackground(true);
    picStrip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1c3f6e, stop:1 #6f9fd8);"));
    outer->addWidget(picStrip);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, tw(45), 0, tw(435));
    right->setSpacing(tw(75));
    outer->addLayout(right, 1);
    tabWizard = new QTabWidget(this);
    // Leaves the headers only a thin strip: 100 twips are about 7 pixels at 96 dots per inch.
    tabWizard->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }").arg(tw(100)));
    right->addWidget(tabWizard, 1);

    cmdPrevious = new QPushButton(QStringLiteral("&Previous"), this);
    cmdPrevious->setToolTip(QStringLiteral("Move back a stage"));
    cmdNext = new QPushButton(QStringLiteral("&Next"), this);
    cmdNext->setToolTip(QStringLiteral("Move forward a stage"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("Return SQL and exit."));
    // As the default button OK answers the Enter key, so it is also disabled, not just hidden,
    // until the last page is reached.
    cmdOK->setDefault(true);
    cmdOK->hide();
    cmdOK->setEnabled(false);
    // OK stands where Next does: one of the two shows at a time
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, tw(45), 0);
    buttons->setSpacing(tw(75));
    buttons->addStretch();
    // One size for all three, so nothing shifts when OK takes the place of Next.
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdOK}) {
        b->setFixedSize(tw(960), tw(330));
        buttons->addWidget(b);
    }
    right->addLayout(buttons);

    // Step 1, tables
    {
        QVBoxLayout* v = page(tabWizard, QStringLiteral("What tables do you want to include in your query?"));
        lstAllTables = list(QStringLiteral("Lists the available tables."));
        // A table moved back from the right-hand list falls into its alphabetical place again. The
        // list of included tables is not sorted and keeps the order in which they were added.
        lstAllTables->setSortingEnabled(true);
        chkSystemTables = new QCheckBox(QStringLiteral("Show System Tables?"));
        chkSystemTables->setToolTip(QStringLiteral("Do you wish to list system tables as well as normal tables?"));
        cmdAddTable = button(QStringLiteral(">>"), QStringLiteral("Add the selected table."));
        cmdRemoveTable = button(QStringLiteral("<<"), QStringLiteral("Remove the selected table."));
        lstIncTables = list(QStringLiteral("Lists the selected tables."));
        auto* g = new QGridLayout;
        g->addWidget(lstAllTables, 0, 0);
        g->addWidget(chkSystemTables, 1, 0);
        g->addLayout(buttonColumn({cmdAddTable, cmdRemoveTable}), 0, 1);
        g->addWidget(lstIncTables, 0, 2, 2, 1);
        v->addLayout(g);
    }
    // Step 2, joins
    {
        QVBoxLayout* v = page(tabWizard, QStringLiteral("How are the selected tables joined?"));
        cboJColumn1 = dropDown(QStringLiteral("Select the first column in the join."));
        cboJColumn2 = dropDown(QStringLiteral("Select the second column in the join."));
        fraJType = new QGroupBox(QStringLiteral("Join Type"));
        fraJType->setToolTip(QStringLiteral("Select the type of join to add."));
        auto* tl = new QVBoxLayout(fraJType);
        tl->setSpacing(0);
        const QStringList types = {QStringLiteral("Inner Join"), QStringLiteral("Left Outer Join"),
                                   QStringLiteral("Right Outer Join"), QStringLiteral("Full Join")};
        // The position in optJType is the join type: cmdAddJoin_Click reads it against its own
        // list of SQL words, and Form_Load disables positions 1 to 3 for old servers. The order
        // must be the same in all three.
        for (int i = 0; i < 4; ++i) tl->addWidget(optJType[i] = new QRadioButton(types[i]));
        optJType[0]->setChecked(true);
        fraJOperator = new QGroupBox(QStringLiteral("Operator"));
        fraJOperator->setToolTip(QStringLiteral("Select the join operator to use."));
        auto* ol = new QGridLayout(fraJOperator);
        ol->setSpacing(0);
        const QStringList ops = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                 QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
        // Fills column by column: i 0 to 2 go down the left side, and i 3 (">=") starts the right
        // side at row 0. cmdAddJoin_Click passes the caption on as the operator, so the captions
        // have to stay valid SQL.
        for (int i = 0; i < 6; ++i) ol->addWidget(OptJOperator[i] = new QRadioButton(ops[i]), i % 3, i / 3);
        OptJOperator[0]->setChecked(true);
        chkSystemColumns1 = systemColumnsBox();
        cmdAddJoin = button(QStringLiteral(">>"), QStringLiteral("Add the defined join."));
        cmdRemoveJoin = button(QStringLiteral("<<"), QStringLiteral("Remove the selected join."));
        txtPrimaryTable = new QLineEdit;
        // Only code writes here. The text is state as well as display: empty means that no join
        // has been added yet.
        txtPrimaryTable->setReadOnly(true);
        txtPrimaryTable->setEnabled(false);
        txtPrimaryTable->setToolTip(QStringLiteral("Displays the Primary Table for the join clauses."));
        lstJoins = list(QStringLiteral("Lists the selected joins."));

        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("Column 1")));
        left->addWidget(cboJColumn1);
        auto* frames = new QHBoxLayout;
        frames->addWidget(fraJType);
        frames->addWidget(fraJOperator);
        left->addLayout(frames);
        left->addWidget(new QLabel(QStringLiteral("Column 2")));
        left->addWidget(cboJColumn2);
        left->addWidget(chkSystemColumns1);
        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("Primary Join Table")));
        right->addWidget(txtPrimaryTable);
        right->addWidget(lstJoins);
        auto* h = new QHBoxLayout;
        h->addLayout(left, 3);
        h->addLayout(buttonColumn({cmdAddJoin, cmdRemoveJoin}));
        h->addLayout(right, 2);
        v->addLayout(h);
    }
    // Step 3, columns
    {
        QVBoxLayout* v = page(tabWizard, QStringLiteral("What columns do you wish to include in the query?"));
        // Unlike the table list this one is not sorted: columns stay grouped by table in catalogue
        // order, and a column moved back goes to the end.
        lstAllColumns = list(QStringLiteral("Lists the columns available for inclusion in the query."));
        lstIncColumns = list(QStringLiteral("Lists the columns to be included in the query."));
        cmdAddColumn = button(QStringLiteral(">>"), QStringLiteral("Add the selected column."));
        cmdRemoveColumn = button(QStringLiteral("<<"), QStringLiteral("Remove the selected column."));
        cmdColumnUp = button(QString(), QStringLiteral("Move the selected Column up the list"));
        cmdColumnUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        cmdColumnDown = button(QString(), QStringLiteral("Move the selected Column down the list"));
        cmdColumnDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        cboCustomColumn = dropDown(QStringLiteral("Select or Enter a custom column name."));
        // The entries are only suggestions. cmdAddCustomColumn_Click takes whatever text stands in
        // the box, so an expression can be typed.
        cboCustomColumn->setEditable(true);
        cboCustomColumn->addItems({QStringLiteral("*"), QStringLiteral("count(*)"), QStringLiteral("now()"),
                                   QStringLiteral("version()"), QStringLiteral("nextval('sequence_name_here')")});
        cboCustomColumn->setCurrentIndex(-1);
        // Starts empty, so that pressing the add button before choosing something adds nothing.
        cboCustomColumn->setEditText(QString());
        cmdAddCustomColumn = button(QStringLiteral(">>"), QStringLiteral("Add the custom column."));
        chkSystemColumns2 = systemColumnsBox();

        auto* g = new QGridLayout;
        g->addWidget(lstAllColumns, 0, 0);
        g->addLayout(buttonColumn({cmdAddColumn, cmdRemoveColumn}), 0, 1);
        g->addWidget(lstIncColumns, 0, 2);
        g->addLayout(buttonColumn({cmdColumnUp, cmdColumnDown}), 0, 3);
        auto* custom = new QVBoxLayout;
        custom->addWidget(new QLabel(QStringLiteral("Custom Column or Function")));
        custom->addWidget(cboCustomColumn);
        g->addLayout(custom, 1, 0);
        g->addWidget(cmdAddCustomColumn, 1, 1, Qt::AlignBottom);
        g->addWidget(chkSystemColumns2, 1, 2, Qt::AlignBottom);
        v->addLayout(g);
    }
    // Step 4, criteria
    {
        QVBoxLayout* v = page(tabWizard, QStringLiteral("What selection criteria do you require? (WHERE)"));
        lblBoolean = new QLabel(QStringLiteral("Boolean"));
        cboBoolean = dropDown(QStringLiteral("Select a boolean operator."));
        cboBoolean->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
        cboBoolean->setCurrentIndex(-1);
        lblBoolean->setEnabled(false);
        // The first criterion has nothing before it to be linked to. cmdAddCriteria_Click enables
        // the box once a criterion stands in the list.
        cboBoolean->setEnabled(false);
        cboWhereCols = dropDown(QStringLiteral("Select a column to include in the 'WHERE' clause."));
        // a "table"."column" name of ordinary length shows whole while the box is closed
        cboWhereCols->setMinimumContentsLength(32);
        cboWhereCols->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboOperator = dropDown(QStringLiteral("Select an Operator to use."));
        // These texts are handed on as SQL operators, and the handlers compare two of them, IS
        // NULL and IS NOT NULL, letter by letter to decide whether a value is needed.
        cboOperator->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<"),
                               QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("LIKE"), QStringLiteral("NOT LIKE"),
                               QStringLiteral("IS NULL"), QStringLiteral("IS NOT NULL")});
        cboOperator->setCurrentIndex(-1);
        lblValue = new QLabel(QStringLiteral("Value"));
        txtValue = new QLineEdit;
        txtValue->setToolTip(QStringLiteral("Enter the value to use in the selection criteria."));
        cmdAddCriteria = button(QStringLiteral(">>"), QStringLiteral("Add the defined criteria."));
        cmdRemoveCriteria = button(QStringLiteral("<<"), QStringLiteral("Remove the selected criteria."));
        lstCriteria = list(QStringLiteral("Lists the query's selection criteria.."));
        chkSystemColumns3 = systemColumnsBox();

        auto* form = new QGridLayout;
        form->addWidget(lblBoolean, 0, 0);
        form->addWidget(cboBoolean, 0, 1);
        form->addWidget(new QLabel(QStringLiteral("Column")), 1, 0);
        form->addWidget(cboWhereCols, 1, 1);
        form->addWidget(new QLabel(QStringLiteral("Operator")), 2, 0);
        form->addWidget(cboOperator, 2, 1);
        form->addWidget(lblValue, 3, 0);
        form->addWidget(txtValue, 3, 1);
        form->addWidget(chkSystemColumns3, 4, 0, 1, 2);
        form->setRowStretch(5, 1);
        auto* h = new QHBoxLayout;
        h->addLayout(form, 1);
        h->addLayout(buttonColumn({cmdAddCriteria, cmdRemoveCriteria}));
        h->addWidget(lstCriteria, 1);
        v->addLayout(h);
    }
    // Step 5, sort
    {
        QVBoxLayout* v = page(tabWizard, QStringLiteral("How do you want the data sorted? (ORDER BY)"));
        lstAllSortCols = list(QStringLiteral("Lists the available columns."));
        // The order of this list matters: the first entry sorts the rows, and later ones only
        // decide between rows equal so far. The up and down buttons change it.
        lstIncSortCols = list(QStringLiteral("Lists the selected selected sort columns."));
        cmdAddAsc = button(QStringLiteral(">> (Asc)"), QStringLiteral("Add the selected column for ascending sort."));
        cmdAddDesc = button(QStringLiteral(">> (Desc)"), QStringLiteral("Add the selected column for descending sort."));
        cmdRemoveSortCol = button(QStringLiteral("<<"), QStringLiteral("Remove the selected column."));
        cmdSortColUp = button(QString(), QStringLiteral("Move the selected Column up the list"));
        cmdSortColUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        cmdSortColDown = button(QString(), QStringLiteral("Move the selected Column down the list"));
        cmdSortColDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        chkSystemColumns4 = systemColumnsBox();
        auto* g = new QGridLayout;
        g->addWidget(lstAllSortCols, 0, 0);
        g->addLayout(buttonColumn({cmdAddAsc, cmdAddDesc, cmdRemoveSortCol}), 0, 1);
        g->addWidget(lstIncSortCols, 0, 2);
        g->addLayout(buttonColumn({cmdSortColUp, cmdSortColDown}), 0, 3);
        g->addWidget(chkSystemColumns4, 1, 0);
        v->addLayout(g);
    }
    // Step 6, options
    {
        QVBoxLayout* v = page(tabWizard, QStringLiteral("Do you require any additional options? (DISTINCT, LIMIT, OFFSET)"));
        chkDistinct = new QCheckBox(QStringLiteral("&Select DISTINCT values only."));
        chkDistinct->setToolTip(QStringLiteral("Select if you only want to retrieve distinct values."));
        chkLimit = new QCheckBox(QStringLiteral("Limit resultset to"));
        txtLimit = new QLineEdit(QStringLiteral("100"));
        txtLimit->setToolTip(QStringLiteral("Enter the amount of records to limit the resultset to."));
        txtLimit->setEnabled(false);
        chkOffset = new QCheckBox(QStringLiteral("Offset resultset by"));
        chkOffset->setToolTip(QStringLiteral("Offset the resultset by n rows."));
        txtOffset = new QLineEdit(QStringLiteral("100"));
        txtOffset->setEnabled(false);
        // Row counts only: the texts go into the statement.
        auto* counts = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
        // The validator accepts a text only as a whole, so letters, signs and spaces cannot be
        // typed. One instance, owned by the window, serves both boxes.
        txtLimit->setValidator(counts);
        txtOffset->setValidator(counts);
        auto* g = new QGridLayout;
        g->addWidget(chkDistinct, 0, 0, 1, 3);
        g->addWidget(chkLimit, 1, 0);
        g->addWidget(txtLimit, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("rows")), 1, 2);
        g->addWidget(chkOffset, 2, 0);
        g->addWidget(txtOffset, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("rows")), 2, 2);
        g->setColumnStretch(3, 1);
        g->setRowStretch(3, 1);
        v->addLayout(g);
    }

    // Events
    connect(tabWizard, &QTabWidget::currentChanged, this, [this](int now) {
        // The signal carries only the new page, so m_page remembers the last one. It is updated
        // before the call because a change of page inside the handler comes back here: after going
        // from 1 to 3, a nested return to 1 correctly sees 3 as the page before.
        const int before = m_page;
        m_page = now;
        tabWizard_Click(before);
    });
    connect(cmdNext, &QPushButton::clicked, this, &frmSQLWizard::cmdNext_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmSQLWizard::cmdPrevious_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSQLWizard::cmdOK_Click);

    connect(cmdAddTable, &QPushButton::clicked, this, &frmSQLWizard::cmdAddTable_Click);
    connect(cmdRemoveTable, &QPushButton::clicked, this, &frmSQLWizard::cmdRemoveTable_Click);
    // A double click does the same as the button between the lists. Its first click has already
    // selected the row that the button's handler looks for.
    connect(lstAllTables, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstAllTables_DblClick);
    connect(lstIncTables, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstIncTables_DblClick);
    connect(lstAllTables, &QListWidget::itemClicked, this, &frmSQLWizard::lstAllTables_Click);
    connect(lstIncTables, &QListWidget::itemClicked, this, &frmSQLWizard::lstIncTables_Click);
    connect(chkSystemTables, &QCheckBox::toggled, this, &frmSQLWizard::chkSystemTables_Click);

    connect(cmdAddJoin, &QPushButton::clicked, this, &frmSQLWizard::cmdAddJoin_Click);
    connect(cmdRemoveJoin, &QPushButton::clicked, this, &frmSQLWizard::cmdRemoveJoin_Click);
    connect(chkSystemColumns1, &QCheckBox::toggled, this, &frmSQLWizard::chkSystemColumns1_Click);
    connect(lstJoins, &QListWidget::itemClicked, this, &frmSQLWizard::lstJoins_Click);
    // activated is sent for a choice by the user, not for a change by code, so clearing and
    // refilling the drop-downs does not run these handlers.
    connect(cboJColumn1, &QComboBox::activated, this, &frmSQLWizard::cboJColumn1_Click);
    connect(cboJColumn2, &QComboBox::activated, this, &frmSQLWizard::cboJColumn2_Click);

    connect(cmdAddColumn, &QPushButton::clicked, this, &frmSQLWizard::cmdAddColumn_Click);
    connect(cmdRemoveColumn, &QPushButton::clicked, this, &frmSQLWizard::cmdRemoveColumn_Click);
    connect(lstAllColumns, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstAllColumns_DblClick);
    connect(lstIncColumns, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstIncColumns_DblClick);
    connect(cmdAddCustomColumn, &QPushButton::clicked, this, &frmSQLWizard::cmdAddCustomColumn_Click);
    connect(cmdColumnUp, &QPushButton::clicked, this, &frmSQLWizard::cmdColumnUp_Click);
    connect(cmdColumnDown, &QPushButton::clicked, this, &frmSQLWizard::cmdColumnDown_Click);
    connect(chkSystemColumns2, &QCheckBox::toggled, this, &frmSQLWizard::chkSystemColumns2_Click);
    connect(lstAllColumns, &QListWidget::itemClicked, this, &frmSQLWizard::lstAllColumns_Click);
    connect(lstIncColumns, &QListWidget::itemClicked, this, &frmSQLWizard::lstIncColumns_Click);

    // Unlike activated, this signal also follows changes made by code, so the value box stays in
    // step with the operator however it was set.
    connect(cboOperator, &QComboBox::currentIndexChanged, this, &frmSQLWizard::cboOperator_Click);
    connect(cmdAddCriteria, &QPushButton::clicked, this, &frmSQLWizard::cmdAddCriteria_Click);
    connect(cmdRemoveCriteria, &QPushButton::clicked, this, &frmSQLWizard::cmdRemoveCriteria_Click);
    connect(lstCriteria, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstCriteria_DblClick);
    connect(lstCriteria, &QListWidget::itemClicked, this, &frmSQLWizard::lstCriteria_Click);
    connect(chkSystemColumns3, &QCheckBox::toggled, this, &frmSQLWizard::chkSystemColumns3_Click);

    connect(cmdAddAsc, &QPushButton::clicked, this, &frmSQLWizard::cmdAddAsc_Click);
    connect(cmdAddDesc, &QPushButton::clicked, this, &frmSQLWizard::cmdAddDesc_Click);
    connect(cmdRemoveSortCol, &QPushButton::clicked, this, &frmSQLWizard::cmdRemoveSortCol_Click);
    connect(lstAllSortCols, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstAllSortCols_DblClick);
    connect(lstIncSortCols, &QListWidget::itemDoubleClicked, this, &frmSQLWizard::lstIncSortCols_DblClick);
    connect(cmdSortColUp, &QPushButton::clicked, this, &frmSQLWizard::cmdSortColUp_Click);
    connect(cmdSortColDown, &QPushButton::clicked, this, &frmSQLWizard::cmdSortColDown_Click);
    connect(chkSystemColumns4, &QCheckBox::toggled, this, &frmSQLWizard::chkSystemColumns4_Click);
    connect(lstAllSortCols, &QListWidget::itemClicked, this, &frmSQLWizard::lstAllSortCols_Click);
    connect(lstIncSortCols, &QListWidget::itemClicked, this, &frmSQLWizard::lstIncSortCols_Click);

    connect(chkLimit, &QCheckBox::toggled, this, &frmSQLWizard::chkLimit_Click);
    // toggled also fires when chkLimit_Click clears this box by code, which runs chkOffset_Click
    // as well.
    connect(chkOffset, &QCheckBox::toggled, this, &frmSQLWizard::chkOffset_Click);
}

// ---- The window -------------------------------------------------------------------------

void frmSQLWizard::Form_Load() {
    // Shows the first page, asks the server for its version to see which joins it knows, then
    // loads the tables. An error on the way leaves the rest undone.
    platform::trap(kWhere + QStringLiteral("Form_Load"), [&] {
        LogLine(QStringLiteral("Loading Form: ") + objectName());
        // At 96 dots per inch 7620 by 4725 twips are 508 by 315 pixels.
        forms::SetTwipsSize(this, 7620, 4725, 7620, 4725);
        showPage(0);
        cmdPrevious->setEnabled(false);

        BeginStatus(QStringLiteral("Checking PostgreSQL version..."));
        const QString sql = QStringLiteral("SELECT version() AS version");
        ado::Recordset rs = basMisc::OpenLogged(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
        int major = 0, minor = 0;
        // A version text that cannot be parsed ends the loading here, before the tables are read.
        // An empty result does not: major stays 0, and only inner joins are offered.
        if (!rs.EOF_() && !ServerProfile::parseVersion(rs.Fields(0).Text(), major, minor))
            throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("Corvane"));
        rs.Close();
        // Outer and full joins came with 7.1.
        const bool outerJoins = major > 7 || (major == 7 && minor >= 1);
        // Version 7.0 gives false, 7.1 and 16.2 give true. The loop starts at 1 because the inner
        // join, position 0, is available in either case.
        for (int i = 1; i < 4; ++i) optJType[i]->setEnabled(outerJoins);
        EndStatus();
        Get_Tables();
    }, [] { EndStatus(); });
}

// bTabNav goes to ShowPage here and to GuardPage in tabWizard_Click, which links the two. Setting
// the tab index directly would bypass that link, so code changes pages through this method.
void frmSQLWizard::showPage(int page) { wizard::ShowPage(tabWizard, bTabNav, page); }

// The user picked a page header: only Next and Previous change the step.
void frmSQLWizard::tabWizard_Click(int previousTab) { wizard::GuardPage(tabWizard, bTabNav, bTabRevert, previousTab); }

// Decides by the current page where to go, shows that page and then loads it. Loading on the way
// forward keeps later pages in line with the tables: after a table is removed on page 0, the
// columns are read again before they can be used.
void frmSQLWizard::cmdNext_Click() {
    platform::trap(kWhere + QStringLiteral("cmdNext_Click"), [&] {
        const auto forward = [&](int page) {
            showPage(page);
            cmdNext->setEnabled(true);
            cmdPrevious->setEnabled(true);
        };
        switch (tabWizard->currentIndex()) {
        case 0:
            if (lstIncTables->count() == 0) return;
            // A single table has nothing to join, so the join page is skipped. Joins left from an
            // earlier pass with more tables are cleared here, because BuildSelect would otherwise
            // still pick them up.
            if (lstIncTables->count() == 1) {
                clearList(lstJoins);
                txtPrimaryTable->clear();
                forward(2);
                Get_Columns();
            } else {
                forward(1);
                Get_JoinCols();
            }
            break;
        case 1:
            // No join is required to go on; the join list may be empty here even with several
            // tables.
            forward(2);
            Get_Columns();
            break;
        case 2:
            // A query needs at least one column, so Next does nothing until one is listed.
            if (lstIncColumns->count() == 0) return;
            forward(3);
            Get_WhereCols();
            break;
        case 3:
            forward(4);
            Get_SortCols();
            break;
        case 4:
            // The options page loads nothing, so DISTINCT, LIMIT and OFFSET keep their settings
            // when the user goes back and returns. OK takes the place of Next.
            showPage(5);
            cmdNext->setEnabled(false);
            cmdNext->hide();
            cmdOK->setEnabled(true);
            cmdOK->show();
            cmdPrevious->setEnabled(true);
            break;
        default:
            break;
        }
    });
}

// Only shows the page before, with its choices still in place. They are lost when Next enters a
// page again and reloads it.
void frmSQLWizard::cmdPrevious_Click() {
    platform::trap(kWhere + QStringLiteral("cmdPrevious_Click"), [&] {
        switch (tabWizard->currentIndex()) {
        case 5:
            showPage(4);
            cmdNext->setEnabled(true);
            cmdNext->show();
            cmdOK->setEnabled(false);
            cmdOK->hide();
            break;
        case 4:
        case 3:
            showPage(tabWizard->currentIndex() - 1);
            cmdNext->setEnabled(true);
            cmdPrevious->setEnabled(true);
            break;
        case 2:
            // The same test as in cmdNext_Click, so the join page is skipped on the way back
            // exactly when it was skipped on the way forward. The number of tables can change only
            // on page 0.
            if (lstIncTables->count() == 1) {
                showPage(0);
                cmdNext->setEnabled(true);
                // There is no page before the first.
                cmdPrevious->setEnabled(false);
            } else {
                showPage(1);
                cmdNext->setEnabled(true);
                cmdPrevious->setEnabled(true);
            }
            break;
        case 1:
            showPage(0);
            cmdNext->setEnabled(true);
            cmdPrevious->setEnabled(false);
            break;
        default:
            break;
        }
    });
}

// ---- Step 1, tables ---------------------------------------------------------------------

void frmSQLWizard::Get_Tables() {
    // Reloading empties the chosen tables too, so toggling the system tables box starts the
    // selection over. Keeping them would list a chosen table on both sides.
    platform::trap(kWhere + QStringLiteral("Get_Tables"), [&] {
        BeginStatus(QStringLiteral("Getting Tables..."));
        clearList(lstAllTables);
        clearList(lstIncTables);
        QString sql;
        // corvane_tables is also where tableColumns reads the column names, so a table can appear
        // there once per column. DISTINCT ON keeps one row per table name, and PostgreSQL requires
        // ORDER BY to begin with the same expression.
        if (chkSystemTables->isChecked())
            sql = QStringLiteral("SELECT DISTINCT ON(table_name) table_name FROM corvane_tables ORDER BY table_name");
        else
            // typed and escaped as the browsers' filter is: built-in operators only, and a user's
            // "pgdata" is not taken for a built-in table
            sql = QStringLiteral("SELECT DISTINCT ON(table_name) table_name FROM corvane_tables WHERE ") +
                  schema::SystemConditions(QStringLiteral("table_name"), QStringLiteral("table_oid")) +
                  QStringLiteral(" ORDER BY table_name");
        ado::Recordset rs = basMisc::OpenLogged(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
        // TableItem makes the list text from the name. tableColumns turns it back with
        // NameOfTableItem, so the two must stay a matching pair.
        for (; !rs.EOF_(); rs.MoveNext()) lstAllTables->addItem(TableItem(rs.Fields(0).Text()));
        rs.Close();
        lstAllTables->setCurrentRow(-1);
        EndStatus();
    }, [] { EndStatus(); });
}

void frmSQLWizard::cmdAddTable_Click() {
    platform::trap(kWhere + QStringLiteral("cmdAddTable_Click"), [&] {
        moveSelected(lstAllTables, lstIncTables, QStringLiteral("You must select a table to add!"));
    });
}
void frmSQLWizard::lstAllTables_DblClick() { cmdAddTable_Click(); }

// Changes only the lists of this page. Joins and columns naming the removed table are dropped when
// Next reloads their pages.
void frmSQLWizard::cmdRemoveTable_Click() {
    platform::trap(kWhere + QStringLiteral("cmdRemoveTable_Click"), [&] {
        moveSelected(lstIncTables, lstAllTables, QStringLiteral("You must select a table to remove!"));
    });
}
void frmSQLWizard::lstIncTables_DblClick() { cmdRemoveTable_Click(); }

void frmSQLWizard::chkSystemTables_Click() {
    Get_Tables();
    // The reload has cleared the selection, so this removes the tip of the table selected before.
    refreshTip(lstAllTables);
}

void frmSQLWizard::lstAllTables_Click() { refreshTip(lstAllTables); }
void frmSQLWizard::lstIncTables_Click() { refreshTip(lstIncTables); }
void frmSQLWizard::lstJoins_Click() { refreshTip(lstJoins); }
// The closed box may cut off a long column name; the tip shows all of it.
void frmSQLWizard::cboJColumn1_Click() { cboJColumn1->setToolTip(cboJColumn1->currentText()); }
void frmSQLWizard::cboJColumn2_Click() { cboJColumn2->setToolTip(cboJColumn2->currentText()); }

// ---- The catalogue ----------------------------------------------------------------------

QStringList frmSQLWizard::tableColumns(const QString& tableItem, bool systemColumns) {
    // The item text is turned back into the bare name and then quoted as a string value, so an
    // apostrophe in a table name does not end the literal early. Errors are not caught here but
    // reach the trap of the calling loader.
    QString sql = QStringLiteral("SELECT column_name FROM corvane_tables WHERE table_name = ") +
                  QuoteLiteral(NameOfTableItem(tableItem));
    // PostgreSQL numbers user columns from 1 and gives system columns negative numbers. When they
    // are included, the ORDER BY below therefore lists them before the table's own columns.
    if (!systemColumns) sql += QStringLiteral(" AND column_position > 0");
    sql += QStringLiteral(" ORDER BY column_position");
    ado::Recordset rs = basMisc::OpenLogged(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
    QStringList items;
    // The item combines table and column, so columns with the same name in two tables remain
    // distinct entries.
    for (; !rs.EOF_(); rs.MoveNext()) items << ColumnItem(tableItem, rs.Fields(0).Text());
    rs.Close();
    return items;
}

// ---- Step 2, joins ----------------------------------------------------------------------

void frmSQLWizard::Get_JoinCols() {
    // Starts the joins from nothing: both drop-downs offer the columns of all chosen tables. Used
    // on entering the page and after the last join is removed; once a join exists,
    // Get_NextJoinCols takes over.
    platform::trap(kWhere + QStringLiteral("Get_JoinCols"), [&] {
        BeginStatus(QStringLiteral("Getting Columns..."));
        clearCombo(cboJColumn1);
        clearCombo(cboJColumn2);
        // The join list and the primary table are emptied together, keeping the rule that the
        // primary table is filled exactly while joins exist.
        clearList(lstJoins);
        txtPrimaryTable->clear();
        for (const QString& table : listItems(lstIncTables)) {
            const QStringList cols = tableColumns(table, chkSystemColumns1->isChecked());
            cboJColumn1->addItems(cols);
            cboJColumn2->addItems(cols);
        }
        // Qt selects the first entry when items are added to an empty drop-down. Setting -1 makes
        // the user choose, and lets cmdAddJoin_Click notice when that has not happened.
        cboJColumn1->setCurrentIndex(-1);
        cboJColumn2->setCurrentIndex(-1);
        EndStatus();
    }, [] { EndStatus(); });
}

void frmSQLWizard::Get_NextJoinCols() {
    // Offers on the left the columns of tables already joined and on the right those of the
    // others, so that the next join extends the chain. With tables a, b and c, primary table a and
    // a join to b, the left box lists the columns of a and b, the right box those of c.
    platform::trap(kWhere + QStringLiteral("Get_NextJoinCols"), [&] {
        BeginStatus(QStringLiteral("Getting Columns..."));
        clearCombo(cboJColumn1);
        clearCombo(cboJColumn2);
        const bool sys = chkSystemColumns1->isChecked();
        cboJColumn1->addItems(tableColumns(txtPrimaryTable->text(), sys));
        for (const QString& join : listItems(lstJoins)) cboJColumn1->addItems(tableColumns(JoinedTableOfJoinItem(join), sys));
        // The joined tables are read back from the columns just loaded on the left. When all
        // tables are in the chain, the right box stays empty and cmdAddJoin_Click stops at its
        // check of the second column.
        QSet<QString> chain;
        for (const QString& c : comboItems(cboJColumn1)) chain.insert(TablePartOfColumnItem(c));
        for (const QString& table : listItems(lstIncTables))
            if (!chain.contains(table)) cboJColumn2->addItems(tableColumns(table, sys));
        cboJColumn1->setCurrentIndex(-1);
        cboJColumn2->setCurrentIndex(-1);
        EndStatus();
    }, [] { EndStatus(); });
}

void frmSQLWizard::cmdAddJoin_Click() {
    // Checks the two columns, turns the choices into one item of the join list, and narrows the
    // drop-downs for the next join.
    platform::trap(kWhere + QStringLiteral("cmdAddJoin_Click"), [&] {
        const QString c1 = cboJColumn1->currentText(), c2 = cboJColumn2->currentText();
        if (c1.isEmpty()) return inputError(QStringLiteral("You must select the first join column!"));
        if (c2.isEmpty()) return inputError(QStringLiteral("You must select the second join column!"));
        if (c1 == c2) return inputError(QStringLiteral("You cannot join a column to itself!"));
        // The first join fixes the primary table as the table of its first column: joining a.id to
        // b.a_id makes it a. Later joins leave it alone.
        if (txtPrimaryTable->text().isEmpty()) txtPrimaryTable->setText(TablePartOfColumnItem(c1));
        static const QStringList types = {QStringLiteral("INNER"), QStringLiteral("LEFT OUTER"), QStringLiteral("RIGHT OUTER"),
                                          QStringLiteral("FULL")};
        QString type = types[0], op = OptJOperator[0]->text();
        // The positions in types match the radio buttons built in setupUi. The values set above
        // hold if no button is checked.
        for (int i = 0; i < 4; ++i)
            if (optJType[i]->isChecked()) type = types[i];
        for (QRadioButton* o : OptJOperator)
            if (o->isChecked()) op = o->text();
        // The table being joined is that of the second column. The first column belongs to the
        // primary table or, after the first join, to one already in the chain.
        lstJoins->addItem(JoinItem(type, TablePartOfColumnItem(c2), c1, op, c2));
        refreshTip(lstJoins);
        Get_NextJoinCols();
    });
}

void frmSQLWizard::cmdRemoveJoin_Click() {
    // What follows the removal depends on what is left: with joins remaining the drop-downs are
    // worked out again from the chain, and with none the page starts over.
    platform::trap(kWhere + QStringLiteral("cmdRemoveJoin_Click"), [&] {
        const int row = selectedRow(lstJoins);
        if (row < 0) return inputError(QStringLiteral("You must select a join to remove!"));
        delete lstJoins->takeItem(row);
        lstJoins->setCurrentRow(-1);
        if (lstJoins->count() > 0) {
            selectRow(lstJoins, std::max(row - 1, 0));
            Get_NextJoinCols();
        } else {
            // Without joins there is no primary table. Clearing it lets the next join choose a new
            // one.
            txtPrimaryTable->clear();
            Get_JoinCols();
        }
        refreshTip(lstJoins);
    });
}

void frmSQLWizard::chkSystemColumns1_Click() {
    // A filled primary table means that joins exist. Get_JoinCols would delete them, so it is
    // called only while there are none.
    if (!txtPrimaryTable->text().isEmpty())
        Get_NextJoinCols();
    else
        Get_JoinCols();
}

// ---- Steps 3 to 5, columns --------------------------------------------------------------

void frmSQLWizard::loadColumns(QListWidget* target, QCheckBox* systemBox, const QString& where) {
    // One loader for three pages, told apart by target: the column list, the sort list, or null
    // for the drop-down of the criteria page. The name in where makes a reported error point to
    // the method that called.
    platform::trap(kWhere + where, [&] {
        BeginStatus(QStringLiteral("Getting Columns..."));
        if (target == lstAllColumns) {
            clearList(lstAllColumns);
            // The chosen entries go too, since they may name columns of tables that are no longer
            // included.
            clearList(lstIncColumns);
        } else if (target == lstAllSortCols) {
            clearList(lstAllSortCols);
            clearList(lstIncSortCols);
        } else {
            clearCombo(cboWhereCols);
            clearList(lstCriteria);
            // The criteria list is empty again, so the next criterion is a first one and takes no
            // AND or OR.
            cboBoolean->setEnabled(false);
            lblBoolean->setEnabled(false);
        }
        // Columns are added table by table, so a failure keeps those read before it.
        for (const QString& table : listItems(lstIncTables)) {
            const QStringList cols = tableColumns(table, systemBox->isChecked());
            if (target)
                target->addItems(cols);
            else
                cboWhereCols->addItems(cols);
        }
        // Nothing is preselected, so adding without a choice gives the message instead of taking
        // the first column.
        if (target) target->setCurrentRow(-1);
        else cboWhereCols->setCurrentIndex(-1);
        EndStatus();
    }, [] { EndStatus(); });
}

void frmSQLWizard::Get_Columns() { loadColumns(lstAllColumns, chkSystemColumns2, QStringLiteral("Get_Columns")); }
// The null target stands for the drop-down cboWhereCols, which is not a QListWidget and so cannot
// be passed as one.
void frmSQLWizard::Get_WhereCols() { loadColumns(nullptr, chkSystemColumns3, QStringLiteral("Get_WhereCols")); }
void frmSQLWizard::Get_SortCols() { loadColumns(lstAllSortCols, chkSystemColumns4, QStringLiteral("Get_SortCols")); }

void frmSQLWizard::cmdAddColumn_Click() {
    platform::trap(kWhere + QStringLiteral("cmdAddColumn_Click"), [&] {
        moveSelected(lstAllColumns, lstIncColumns, QStringLiteral("You must select a column to add!"));
    });
}
void frmSQLWizard::lstAllColumns_DblClick() { cmdAddColumn_Click(); }

// The entry is appended to the available columns as it stands. A custom column goes the same way
// and can be added again from there until the page is reloaded.
void frmSQLWizard::cmdRemoveColumn_Click() {
    platform::trap(kWhere + QStringLiteral("cmdRemoveColumn_Click"), [&] {
        moveSelected(lstIncColumns, lstAllColumns, QStringLiteral("You must select a column to remove!"));
    });
}
void frmSQLWizard::lstIncColumns_DblClick() { cmdRemoveColumn_Click(); }

void frmSQLWizard::cmdAddCustomColumn_Click() {
    platform::trap(kWhere + QStringLiteral("cmdAddCustomColumn_Click"), [&] {
        // Added exactly as typed, with no quoting, because it may be a function call or an
        // expression such as count(*). The same text can be added more than once.
        const QString text = cboCustomColumn->currentText();
        if (text.isEmpty()) return;
        lstIncColumns->addItem(text);
        refreshTip(lstAllColumns);
        refreshTip(lstIncColumns);
    });
}

void frmSQLWizard::cmdColumnUp_Click() {
    // The order of this list is the order in which BuildSelect hands over the columns of the
    // query.
    platform::trap(kWhere + QStringLiteral("cmdColumnUp_Click"), [&] { moveWithin(lstIncColumns, -1); });
}
void frmSQLWizard::cmdColumnDown_Click() {
    platform::trap(kWhere + QStringLiteral("cmdColumnDown_Click"), [&] { moveWithin(lstIncColumns, +1); });
}
// Reloads the page, which also empties the columns chosen so far.
void frmSQLWizard::chkSystemColumns2_Click() { Get_Columns(); }

// ---- Step 4, criteria -------------------------------------------------------------------

void frmSQLWizard::cboOperator_Click() {
    // The two null tests take no operand. The value box is only disabled, not emptied, so its text
    // is back in use when another operator is chosen. With no operator chosen it stays enabled.
    const QString op = cboOperator->currentText();
    const bool needsValue = op != QLatin1String("IS NULL") && op != QLatin1String("IS NOT NULL");
    txtValue->setEnabled(needsValue);
    lblValue->setEnabled(needsValue);
}

void frmSQLWizard::cmdAddCriteria_Click() {
    platform::trap(kWhere + QStringLiteral("cmdAddCriteria_Click"), [&] {
        const QString op = cboOperator->currentText();
        // Being enabled is the sign that a criterion already exists, so only then is AND or OR
        // demanded.
        if (cboBoolean->isEnabled() && cboBoolean->currentText().isEmpty())
            return inputError(QStringLiteral("You must select a boolean operator!"));
        if (cboWhereCols->currentText().isEmpty()) return inputError(QStringLiteral("You must select a column!"));
        if (op.isEmpty()) return inputError(QStringLiteral("You must select an operator!"));
        if (op != QLatin1String("IS NULL") && op != QLatin1String("IS NOT NULL") && txtValue->text().isEmpty())
            return inputError(QStringLiteral("You must enter a value for the criteria!"));
        // The first criterion gets an empty prefix; one added after it gets, for example, "AND".
        const QString prefix = cboBoolean->isEnabled() ? cboBoolean->currentText() : QString();
        lstCriteria->addItem(CriterionItem(prefix, cboWhereCols->currentText(), op, txtValue->text()));
        // From now on a criterion follows another one and has to be linked to it.
        lblBoolean->setEnabled(true);
        cboBoolean->setEnabled(true);
        refreshTip(lstCriteria);
    });
}

void frmSQLWizard::cmdRemoveCriteria_Click() {
    platform::trap(kWhere + QStringLiteral("cmdRemoveCriteria_Click"), [&] {
        const int row = selectedRow(lstCriteria);
        if (row < 0) return inputError(QStringLiteral("You must select a criteria to remove!"));
        // The first criterion carries no AND or OR. If it went while others remained, the
        // condition would begin with the operator of the second one.
        if (row == 0 && lstCriteria->count() > 1)
            return inputError(QStringLiteral("You must remove all other criteria before you can remove the first!"));
        // After the check above, row 0 is also the last one left, so the next criterion will again
        // be a first one and needs no link.
        if (row == 0) {
            cboBoolean->setEnabled(false);
            lblBoolean->setEnabled(false);
        }
        delete lstCriteria->takeItem(row);
        lstCriteria->setCurrentRow(-1);
        if (lstCriteria->count() > 0) selectRow(lstCriteria, std::max(row - 1, 0));
        refreshTip(lstCriteria);
    });
}
void frmSQLWizard::lstCriteria_DblClick() { cmdRemoveCriteria_Click(); }
// Reloading the columns also empties the criteria and disables the AND/OR choice.
void frmSQLWizard::chkSystemColumns3_Click() { Get_WhereCols(); }

// ---- Step 5, sort -----------------------------------------------------------------------

void frmSQLWizard::cmdAddAsc_Click() {
    platform::trap(kWhere + QStringLiteral("cmdAddAsc_Click"), [&] {
        // The false passed to SortItem means ascending; cmdAddDesc_Click passes true. The column
        // leaves the available list, so it cannot be added a second time with the other direction.
        moveSelected(lstAllSortCols, lstIncSortCols, QStringLiteral("You must select a column to add!"),
                     [](const QString& c) { return SortItem(c, false); });
    });
}
void frmSQLWizard::lstAllSortCols_DblClick() { cmdAddAsc_Click(); }

void frmSQLWizard::cmdAddDesc_Click() {
    platform::trap(kWhere + QStringLiteral("cmdAddDesc_Click"), [&] {
        moveSelected(lstAllSortCols, lstIncSortCols, QStringLiteral("You must select a column to add!"),
                     [](const QString& c) { return SortItem(c, true); });
    });
}

void frmSQLWizard::cmdRemoveSortCol_Click() {
    platform::trap(kWhere + QStringLiteral("cmdRemoveSortCol_Click"), [&] {
        // ColumnOfSortItem takes the direction off again, so the column returns in its plain form
        // and can be added in either direction.
        moveSelected(lstIncSortCols, lstAllSortCols, QStringLiteral("You must select column to remove!"), ColumnOfSortItem);
    });
}
void frmSQLWizard::lstIncSortCols_DblClick() { cmdRemoveSortCol_Click(); }

void frmSQLWizard::cmdSortColUp_Click() {
    // Moving a column up gives it more weight in the sort than the ones it passes.
    platform::trap(kWhere + QStringLiteral("cmdSortColUp_Click"), [&] { moveWithin(lstIncSortCols, -1); });
}
void frmSQLWizard::cmdSortColDown_Click() {
    platform::trap(kWhere + QStringLiteral("cmdSortColDown_Click"), [&] { moveWithin(lstIncSortCols, +1); });
}
// Reloads both sort lists, so the sort columns chosen so far are dropped.
void frmSQLWizard::chkSystemColumns4_Click() { Get_SortCols(); }

void frmSQLWizard::lstAllColumns_Click() { refreshTip(lstAllColumns); }
void frmSQLWizard::lstIncColumns_Click() { refreshTip(lstIncColumns); }
void frmSQLWizard::lstCriteria_Click() { refreshTip(lstCriteria); }
void frmSQLWizard::lstAllSortCols_Click() { refreshTip(lstAllSortCols); }
void frmSQLWizard::lstIncSortCols_Click() { refreshTip(lstIncSortCols); }

// ---- Step 6, options --------------------------------------------------------------------

void frmSQLWizard::chkLimit_Click() {
    // An offset can be set only together with a limit. Removing the limit therefore clears and
    // disables the offset too, while both number texts stay for the next time.
    if (chkLimit->isChecked()) {
        txtLimit->setEnabled(true);
        chkOffset->setEnabled(true);
    } else {
        txtLimit->setEnabled(false);
        chkOffset->setChecked(false);
        chkOffset->setEnabled(false);
        txtOffset->setEnabled(false);
    }
}

void frmSQLWizard::chkOffset_Click() { txtOffset->setEnabled(chkOffset->isChecked()); }

// ---- OK ---------------------------------------------------------------------------------

QString frmSQLWizard::BuildSelect() const {
    // Only collects what the pages hold, without checking or changing it; the SQL is put together
    // in AssembleSelect. Limit and offset go over as a check mark plus text, because the texts are
    // filled even when the options are off.
    SelectParts p;
    p.tables = listItems(lstIncTables);
    p.primaryTable = txtPrimaryTable->text();
    p.joins = listItems(lstJoins);
    p.columns = listItems(lstIncColumns);
    p.criteria = listItems(lstCriteria);
    p.sort = listItems(lstIncSortCols);
    p.distinct = chkDistinct->isChecked();
    p.limit = chkLimit->isChecked();
    p.limitText = txtLimit->text();
    p.offset = chkOffset->isChecked();
    p.offsetText = txtOffset->text();
    return AssembleSelect(p);
}

void frmSQLWizard::cmdOK_Click() {
    platform::trap(kWhere + QStringLiteral("cmdOK_Click"), [&] {
        // Built first, while the widgets it reads from still exist; the window is unloaded further
        // down.
        const QString sql = BuildSelect();
        // The SQL window may have closed since it opened the wizard: look it up again.
        bool ok = false;
        // Tag holds the id of the SQL window as text. If it is not a number, or the window found
        // is not a frmSQL, caller is null and the user is told that the window has gone.
        const qint64 id = Tag.toLongLong(&ok);
        auto* caller = ok ? qobject_cast<frmSQL*>(forms::FindById(id)) : nullptr;
        if (caller)
            caller->setSQLText(sql);
        else
            ui::MsgBox(QStringLiteral("The SQL dialog that this wizard was initiated from appears to have been closed!"),
                       ui::vbOKOnly | ui::vbCritical, QStringLiteral("Fatal Error"));
        // The wizard closes whether or not the statement could be delivered. The lines after this
        // use only local variables and the caller, not members of this window.
        forms::Unload(this);
        // the window that received the statement comes to the front, not whichever was last
        if (caller) {
            // Inside an MDI area the parent of the SQL window is its QMdiSubWindow, and that frame
            // has to be activated. Without such a parent the window itself is raised.
            QWidget* frame = caller->parentWidget() ? caller->parentWidget() : caller;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            frame->raise();
            caller->activateWindow();
            // Comes last, once the window is active, so that the user can go on editing the new
            // statement at once.
            caller->txtSQL->setFocus();
        }
    });
}
