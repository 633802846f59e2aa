/*
 * Lets the user design a table piece by piece and then creates it. The three lists hold the design
 * itself as ready SQL fragments: the add, delete and move handlers edit them, design() reads them
 * back, and Gen_SQL shows the result after each edit. SerialColumn is the one piece of state
 * beside the lists; while it is set, statements() adds a sequence to the table's own statement,
 * and the table name is locked because the sequence is named from it. cmdCreate_Click runs those
 * statements, refreshes the browser if it is open and closes the window.
 */
#include "frmAddTable.h"
#include "MakeControl.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TableQueries.h"
#include "TypeList.h"
#include "UpDown.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmTableConst.h"
#include "frmTables.h"
#include "platform/ado/Transaction.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Not a type read from the server but an entry the designer adds to the type list itself. Choosing
// it takes a separate path in cmdAddColumn_Click.
const QString Serial = QStringLiteral("serial");

// Returns void, so a handler can show the message and leave in one statement: return refuse(...).
void refuse(const QString& text) { ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Error")); }

QListWidget* list(const QString& name, const QString& tip) { return basMisc::MakeControl<QListWidget>(name, tip); }

// Copies the texts from top to bottom. The order in the list is the order handed to the statement
// builder, which is what the Up and Down buttons change.
QStringList entries(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
} // namespace

// Builds the controls first, then the layout, then the starting state and the signals, and calls
// Form_Load at the end because that fills and reads these controls.
frmAddTable::frmAddTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAddTable"));
    setWindowTitle(QStringLiteral("Table Designer"));
    setAttribute(Qt::WA_DeleteOnClose);

    txtTable = basMisc::MakeControl<QLineEdit>(QStringLiteral("txtTable"), QStringLiteral("Enter a name for the new Table"));
    txtColumnName = basMisc::MakeControl<QLineEdit>(QStringLiteral("txtColumnName"),
                                                    QStringLiteral("Enter a name for the new Column"));
    cboColumnType = basMisc::MakeControl<QComboBox>(QStringLiteral("cboColumnType"),
                                                    QStringLiteral("Select the data type for the new column"));
    txtLength2 = basMisc::MakeControl<QLineEdit>(QStringLiteral("txtLength2"),
                                                 QStringLiteral("Specify the length of the new column"), QStringLiteral("1"));
    // For numeric this box holds the precision, so its range starts at 1. It is laid out to the
    // left of txtLength.
    udLength2 = basMisc::MakeControl<UpDown>(QStringLiteral("udLength2"), QString(), txtLength2, 1, 1000);
    txtLength = basMisc::MakeControl<QLineEdit>(QStringLiteral("txtLength"),
                                                QStringLiteral("Specify the length of the new column"), QStringLiteral("1"));
    // Serves as the length of a character type and as the second number of a numeric, where 0 is a
    // valid scale; hence the lower bound of 0.
    udLength = basMisc::MakeControl<UpDown>(QStringLiteral("udLength"), QString(), txtLength, 0, 10485760);
    chkColumnNull = basMisc::MakeControl<QCheckBox>(QStringLiteral("chkColumnNull"),
                                                    QStringLiteral("Select to specify that data is required"), QStringLiteral("Restrict null values?"));
    chkColumnNull->setLayoutDirection(Qt::RightToLeft);   // caption on the left
    chkPrimaryKey = basMisc::MakeControl<QCheckBox>(QStringLiteral("chkPrimaryKey"),
                                                    QStringLiteral("Select to specify that this column is the primary key."), QStringLiteral("Primary Key?"));
    chkPrimaryKey->setLayoutDirection(Qt::RightToLeft);
    txtDefault = basMisc::MakeControl<QLineEdit>(QStringLiteral("txtDefault"),
                                                 QStringLiteral("Enter a default value for the new Column"));

    // the buttons, each named, with its tip and handler
    basMisc::MakeButtons<frmAddTable>(this, {
            {cmdAddColumn, "cmdAddColumn", "&Add", "Add the new Column to the Table definition", &frmAddTable::cmdAddColumn_Click},
            {cmdDeleteColumn, "cmdDeleteColumn", "D&el", "Delete the selected Column from the Table definition", &frmAddTable::cmdDeleteColumn_Click},
            {cmdDown, "cmdDown", "D&own", "Move the selected Column down the list", &frmAddTable::cmdDown_Click},
            {cmdUp, "cmdUp", "&Up", "Move the selected Column up the list", &frmAddTable::cmdUp_Click},
            {cmdAddConstraint, "cmdAddConstraint", "Add", "Add the entered constraint", &frmAddTable::cmdAddConstraint_Click},
            {cmdDeleteConstraint, "cmdDeleteConstraint", "Del", "Remove the selected constraint", &frmAddTable::cmdDeleteConstraint_Click},
            {cmdDownConstraint, "cmdDownConstraint", "Down", "Move the selected constraint down the list", &frmAddTable::cmdDownConstraint_Click},
            {cmdUpConstraint, "cmdUpConstraint", "Up", "Move the selected constraint up the list", &frmAddTable::cmdUpConstraint_Click},
            {cmdAddInherit, "cmdAddInherit", "Add", "Add the selected Table to the Inherit list", &frmAddTable::cmdAddInherit_Click},
            {cmdDeleteInherit, "cmdDeleteInherit", "Del", "Remove the selected Table from the Inherit list", &frmAddTable::cmdDeleteInherit_Click},
            {cmdDownInherit, "cmdDownInherit", "Down", "Move the selected table down the Inherit list", &frmAddTable::cmdDownInherit_Click},
            {cmdUpInherit, "cmdUpInherit", "Up", "Move the selected Table up the Inherit list", &frmAddTable::cmdUpInherit_Click},
            {cmdCreate, "cmdCreate", "&Create Table", "Creates the new Table", &frmAddTable::cmdCreate_Click},
    });
    kxsTables = basMisc::MakeControl<Kx_AdoSelector>(QStringLiteral("kxsTables"),
                                                     QStringLiteral("Select a Table to be inherited by the new table"));
    lstColumns = list(QStringLiteral("lstColumns"), QStringLiteral("Displays the current Column definitions for the new Table"));
    lstConstraints = list(QStringLiteral("lstConstraints"), QStringLiteral("Displays the list of Constraints"));
    lstInherits = list(QStringLiteral("lstInherits"), QStringLiteral("Displays the list of Inherited Tables"));

    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Table Name")));
    left->addWidget(txtTable);
    auto* def = new QGroupBox(QStringLiteral("Column Definition"));
    auto* dg = new QGridLayout(def);
    dg->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
    dg->addWidget(txtColumnName, 0, 1, 1, 4);
    dg->addWidget(new QLabel(QStringLiteral("Data Type")), 1, 0);
    dg->addWidget(cboColumnType, 1, 1, 1, 4);
    dg->addWidget(new QLabel(QStringLiteral("Length")), 2, 0);
    dg->addWidget(txtLength2, 2, 1);
    dg->addWidget(udLength2, 2, 2);
    dg->addWidget(txtLength, 2, 3);
    dg->addWidget(udLength, 2, 4);
    dg->addWidget(chkColumnNull, 3, 0, 1, 5, Qt::AlignLeft);
    dg->addWidget(chkPrimaryKey, 4, 0, 1, 5, Qt::AlignLeft);
    dg->addWidget(new QLabel(QStringLiteral("Default")), 5, 0);
    dg->addWidget(txtDefault, 5, 1, 1, 4);
    auto* colButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdAddColumn, cmdDeleteColumn, cmdDown, cmdUp}) colButtons->addWidget(b);
    dg->addLayout(colButtons, 6, 0, 1, 5);
    left->addWidget(def);
    auto* cons = new QGroupBox(QStringLiteral("Constraints"));
    auto* cg = new QHBoxLayout(cons);
    for (QPushButton* b : {cmdAddConstraint, cmdDeleteConstraint, cmdDownConstraint, cmdUpConstraint}) cg->addWidget(b);
    left->addWidget(cons);
    auto* inh = new QGroupBox(QStringLiteral("Inherits"));
    auto* ig = new QVBoxLayout(inh);
    ig->addWidget(kxsTables);
    auto* ib = new QHBoxLayout;
    for (QPushButton* b : {cmdAddInherit, cmdDeleteInherit, cmdDownInherit, cmdUpInherit}) ib->addWidget(b);
    ig->addLayout(ib);
    left->addWidget(inh);
    // the inputs keep their designed width; the lists take the rest of the window
    auto* inputs = new QWidget;
    // The widgets in this layout have no parent yet. Setting the layout on inputs makes them its
    // children, and adding inputs to the grid brings the whole column under the form.
    inputs->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    inputs->setFixedWidth(forms::TwipsToPixels(3300));
    grid->addWidget(inputs, 0, 0, 4, 1);
    grid->addWidget(lstColumns, 0, 1);
    grid->addWidget(lstConstraints, 1, 1);
    grid->addWidget(lstInherits, 2, 1);
    grid->addWidget(cmdCreate, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    // cmdAddColumn_Click takes a hidden txtLength2 to mean that the type has no second length, so
    // the box has to start hidden as well as disabled.
    txtLength2->hide();
    udLength2->hide();
    // No type is chosen at first, so no length can be entered. cboColumnType_Click enables the
    // boxes that the chosen type needs.
    for (QWidget* w : {static_cast<QWidget*>(txtLength2), static_cast<QWidget*>(udLength2), static_cast<QWidget*>(txtLength),
                       static_cast<QWidget*>(udLength)})
        w->setEnabled(false);

    connect(txtTable, &QLineEdit::textChanged, this, [this] { txtTable_Change(); });
    // Only a choice by the user emits activated. The index changes made in code, here and after a
    // serial column is added or deleted, leave the other inputs as they are.
    connect(cboColumnType, &QComboBox::activated, this, [this] { cboColumnType_Click(); });
    Form_Load();
}

void frmAddTable::Form_Load() {
    platform::trap(
        QStringLiteral("frmAddTable, Form_Load"),
        [this] {
            basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
            // the height is the designed one, the width at least the designed one
            forms::SetTwipsSize(this, 7140, 5625, 7140, 5625);
            setMaximumHeight(minimumHeight());
            // Escape closes; Enter stays with the inputs, so a half-designed table is not created
            forms::SetDialogKeys(this, nullptr);
            basMisc::BeginStatus(QStringLiteral("Retrieving data types..."));
            QStringList names = basMisc::TypeNames();
            names << Serial;
            names.sort();
            cboColumnType->addItems(names);
            // Filling the box selects its first entry. Going back to -1 makes the user choose a
            // type, which cmdAddColumn_Click insists on.
            cboColumnType->setCurrentIndex(-1);
            // The status surface can be absent, in which case the list is loaded without this
            // message.
            if (StatusSurface* s = basMisc::statusSurface()) s->setPanel(1, QStringLiteral("Retrieving table names..."));
            // The connection and the query are set before LoadList, which needs both to fill the
            // selector.
            kxsTables->setConnect(basGlobal::gConnectString);
            kxsTables->setSQL(tables::UserTablesQuery());
            basMisc::LogExecuting(kxsTables->SQL());   // the selector runs it on a connection of its own
            kxsTables->LoadList();
            // Must be empty before Gen_SQL, which would otherwise put a sequence into the preview.
            SerialColumn.clear();
            basMisc::EndStatus();
            Gen_SQL();
        },
        [] { basMisc::EndStatus(); });
}

// The height limit is applied only when the direct parent is an MDI frame. It waits for the show
// event because the form is put into its frame after the constructor has run.
void frmAddTable::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // the MDI frame is held to the window's fixed height, or it grows past the window and
    // leaves a blank strip under it
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setMaximumHeight(sub->minimumSizeHint().height());
}

// Takes a snapshot of the name box and the three lists. A column still being typed into the inputs
// is not part of it until Add puts its fragment into lstColumns.
tables::TableDesign frmAddTable::design() const {
    return {txtTable->text(), entries(lstColumns), entries(lstConstraints), entries(lstInherits)};
}

// Builds the serial column's fragment from the stored column name, the table name and the kind of
// server. The same inputs give the same text, and cmdDeleteColumn_Click relies on this to
// recognise the serial entry; this is why the table name box is disabled while such a column
// exists.
QString frmAddTable::serialFragment() const {
    return tables::SerialFragment(SerialColumn, txtTable->text(), basGlobal::gServerProfile.modern());
}

// Servers with schemas check the default's sequence when the table is made, so the sequence
// comes first there, and is then owned by its column as a serial column's is; 7.x servers take
// them in the designer's own order.
QStringList frmAddTable::statements() const {
    // Without a serial column the result is the one create statement. With one, a modern server
    // gets three statements (sequence, table, ownership) and an older one gets two (table,
    // sequence).
    const QString create = tables::CreateTableStatement(design());
    if (SerialColumn.isEmpty()) return {create};
    const QString sequence = tables::CreateSequenceStatement(txtTable->text());
    if (basGlobal::gServerProfile.modern())
        return {sequence, create, tables::SerialOwnedStatement(txtTable->text(), SerialColumn)};
    return {create, sequence};
}

// Shows the statements in the same order as statements() runs them, so a change to the order there
// has to be made here too. A design without a serial column is shown with no closing semicolon
// added here; the sequence forms add one to each statement and separate them by line breaks.
void frmAddTable::Gen_SQL() {
    platform::trap(QStringLiteral("frmAddTable, Gen_SQL"), [this] {
        QString preview = tables::CreateTablePreview(design());
        if (!SerialColumn.isEmpty()) {
            const QString sequence = tables::CreateSequenceStatement(txtTable->text()) + QStringLiteral(";");
            preview = basGlobal::gServerProfile.modern()
                          ? sequence + QStringLiteral("\r\n") + preview + QStringLiteral(";\r\n") +
                                tables::SerialOwnedStatement(txtTable->text(), SerialColumn) + QStringLiteral(";")
                          : preview + QStringLiteral(";\r\n") + sequence;
        }
        basMisc::SetSQLView(preview);
    });
}

void frmAddTable::txtTable_Change() {
    platform::trap(QStringLiteral("frmAddTable, txtTable_Change"), [this] { Gen_SQL(); });
}

// Fits the inputs to the chosen type: varchar enables txtLength at "1", numeric also shows
// txtLength2 at "1", and other types clear and disable the length. The preview is not rebuilt,
// since the column is not yet in the design.
void frmAddTable::cboColumnType_Click() {
    platform::trap(QStringLiteral("frmAddTable, cboColumnType_Click"), [this] {
        const QString t = cboColumnType->currentIndex() < 0 ? QString() : cboColumnType->currentText();
        const bool character = t == QLatin1String("varchar") || t == QLatin1String("bpchar") || t == QLatin1String("char");
        const bool numeric = t == QLatin1String("numeric");
        const bool serial = t == Serial;
        if (character || numeric)
            txtLength->setText(QStringLiteral("1"));
        else
            txtLength->clear();
        txtLength->setEnabled(character || numeric);
        udLength->setEnabled(character || numeric);
        txtLength2->setVisible(numeric);
        udLength2->setVisible(numeric);
        txtLength2->setEnabled(numeric);
        udLength2->setEnabled(numeric);
        if (numeric) txtLength2->setText(QStringLiteral("1"));
        // A serial column gets its default from its sequence, so the user cannot enter one.
        txtDefault->setEnabled(!serial);
        chkColumnNull->setEnabled(!serial);
        chkPrimaryKey->setEnabled(!serial);
    });
}

// Turns the inputs into one fragment at the end of lstColumns. The serial type is handled first
// and returns early, because it also changes the state of the form; other types go through
// ColumnFragment. A refusal returns before anything has changed.
void frmAddTable::cmdAddColumn_Click() {
    platform::trap(QStringLiteral("frmAddTable, cmdAddColumn_Click"), [this] {
        if (txtColumnName->text().isEmpty()) return refuse(QStringLiteral("You must enter a column name!"));
        if (cboColumnType->currentIndex() < 0) return refuse(QStringLiteral("You must select a data type!"));
        const QString type = cboColumnType->currentText();
        if (type == Serial) {
            // The fragment and the sequence are both built from the table name, so the name has to
            // be there before the column is added.
            if (txtTable->text().isEmpty()) return refuse(QStringLiteral("You must specify a table name before you add a serial column!"));
            if (!SerialColumn.isEmpty()) return refuse(QStringLiteral("You can only specify one serial column per table!"));
            ui::MsgBox(QStringLiteral("A column of type 'int4' will be created which will have a default value derived from a sequence "
                                      "which will also be created for you. A unique index will be created on this column."),
                       ui::vbInformation | ui::vbOKOnly, QStringLiteral("Serial Column"));
            // Set before the next line, because serialFragment() reads it.
            SerialColumn = txtColumnName->text();
            lstColumns->addItem(serialFragment());
            txtColumnName->clear();
            // Taking the entry away keeps a second serial column from being chosen. addSerialType
            // puts it back when the column is deleted.
            cboColumnType->removeItem(cboColumnType->currentIndex());
            cboColumnType->setCurrentIndex(-1);
            chkPrimaryKey->setEnabled(false);
            // A new table name would no longer agree with the fragment already in the list, so the
            // name stays fixed until the serial column is deleted.
            txtTable->setEnabled(false);
            Gen_SQL();
            return;
        }
        tables::ColumnDefinition c;
        c.name = txtColumnName->text();
        c.type.type = type;
        c.type.lengthOn = txtLength->isEnabled();
        c.type.length = txtLength->text();
        // Tests for an explicit hide, which cboColumnType_Click sets for types other than numeric;
        // it does not depend on whether the window is on screen.
        c.type.secondOn = !txtLength2->isHidden();
        c.type.second = txtLength2->text();
        // Tells the builder that txtLength2 holds the precision. With 10 in txtLength2 and 2 in
        // txtLength, the numeric has precision 10 and scale 2.
        c.type.secondIsPrecision = true;
        // A disabled box may still hold text from before the type was chosen, so its content is
        // dropped.
        c.defaultText = txtDefault->isEnabled() ? txtDefault->text() : QString();
        c.notNull = chkColumnNull->isChecked();
        c.primaryKey = chkPrimaryKey->isEnabled() && chkPrimaryKey->isChecked();
        lstColumns->addItem(tables::ColumnFragment(c));
        if (c.primaryKey) {
            chkPrimaryKey->setChecked(false);
            chkPrimaryKey->setEnabled(false);
        }
        // The name and default are cleared for the next column, while the type and lengths stay,
        // so that similar columns can be entered in a row.
        txtColumnName->clear();
        txtDefault->clear();
        Gen_SQL();
    });
}

// Puts the serial entry back at its sorted place without changing which type is chosen. With int4
// and text in the list it goes in at 1; if text was current at 1 the index becomes 2, if int4 was
// current it stays 0, and no choice stays -1.
void frmAddTable::addSerialType() {
    QStringList names;
    for (int i = 0; i < cboColumnType->count(); ++i) names << cboColumnType->itemText(i);
    int at = 0;
    while (at < names.size() && names.at(at) < Serial) ++at;
    const int current = cboColumnType->currentIndex();
    cboColumnType->insertItem(at, Serial);
    cboColumnType->setCurrentIndex(current < 0 ? -1 : (current >= at ? current + 1 : current));
}

void frmAddTable::cmdDeleteColumn_Click() {
    platform::trap(QStringLiteral("frmAddTable, cmdDeleteColumn_Click"), [this] {
        const int row = lstColumns->currentRow();
        // A list can have a current row that is not selected, so both are tested. The row test
        // comes first because item(-1) is null.
        if (row < 0 || !lstColumns->item(row)->isSelected()) return refuse(QStringLiteral("You must select a column to delete!"));
        // Copied as a string, since the item is deleted further down.
        const QString fragment = lstColumns->item(row)->text();
        if (fragment.contains(QStringLiteral("PRIMARY KEY"))) chkPrimaryKey->setEnabled(true);
        // The comparison needs SerialColumn and the table name as they were when the column was
        // added, so it comes before the clear below. Clearing also takes the sequence out of the
        // preview and the statements.
        if (!SerialColumn.isEmpty() && fragment == serialFragment()) {
            SerialColumn.clear();
            addSerialType();
            txtTable->setEnabled(true);
        }
        // takeItem only detaches the item and hands over its ownership; the delete frees it.
        delete lstColumns->takeItem(row);
        Gen_SQL();
    });
}

// Shared by the six Up and Down buttons. by is -1 or 1, word names the kind of entry in the
// messages, and where is the handler's name passed to trap. The checks for the top and bottom rows
// keep row + by inside the list.
void frmAddTable::move(QListWidget* l, int by, const QString& word, const QString& where) {
    platform::trap(QStringLiteral("frmAddTable, ") + where, [&] {
        const int row = l->currentRow();
        if (row < 0 || !l->item(row)->isSelected()) return refuse(QStringLiteral("You must select a ") + word + QStringLiteral(" to move!"));
        if (by < 0 && row == 0) return refuse(QStringLiteral("This ") + word + QStringLiteral(" is already at the top!"));
        if (by > 0 && row == l->count() - 1) return refuse(QStringLiteral("This ") + word + QStringLiteral(" is already at the bottom!"));
        QListWidgetItem* item = l->takeItem(row);
        // The target index counts the list after the removal. Moving a down in a, b, c takes it
        // from 0, leaving b, c, and inserts it at 1, which gives b, a, c.
        l->insertItem(row + by, item);
        // Taking the item out lost its place as the current one. Selecting it again lets the user
        // press the same button repeatedly to move it further.
        l->setCurrentItem(item);
        item->setSelected(true);
        Gen_SQL();
    });
}

// Shared by the constraint and inherit lists. Columns have a handler of their own, because
// deleting one can also restore the serial type and unlock other inputs.
void frmAddTable::remove(QListWidget* l, const QString& message, const QString& where) {
    platform::trap(QStringLiteral("frmAddTable, ") + where, [&] {
        const int row = l->currentRow();
        if (row < 0 || !l->item(row)->isSelected()) return refuse(message);
        delete l->takeItem(row);
        Gen_SQL();
    });
}

void frmAddTable::cmdUp_Click() { move(lstColumns, -1, QStringLiteral("column"), QStringLiteral("cmdUp_Click")); }
void frmAddTable::cmdDown_Click() { move(lstColumns, 1, QStringLiteral("column"), QStringLiteral("cmdDown_Click")); }
void frmAddTable::cmdUpConstraint_Click() { move(lstConstraints, -1, QStringLiteral("constraint"), QStringLiteral("cmdUpConstraint_Click")); }
void frmAddTable::cmdDownConstraint_Click() { move(lstConstraints, 1, QStringLiteral("constraint"), QStringLiteral("cmdDownConstraint_Click")); }
void frmAddTable::cmdUpInherit_Click() { move(lstInherits, -1, QStringLiteral("table"), QStringLiteral("cmdUpInherit_Click")); }
void frmAddTable::cmdDownInherit_Click() { move(lstInherits, 1, QStringLiteral("table"), QStringLiteral("cmdDownInherit_Click")); }
void frmAddTable::cmdDeleteConstraint_Click() {
    remove(lstConstraints, QStringLiteral("You must select a constraint to delete!"), QStringLiteral("cmdDeleteConstraint_Click"));
}
void frmAddTable::cmdDeleteInherit_Click() {
    remove(lstInherits, QStringLiteral("You must select a table to remove!"), QStringLiteral("cmdDeleteInherit_Click"));
}

// Only opens the constraint window. A finished clause enters the design through AddConstraint,
// which refreshes the preview itself.
void frmAddTable::cmdAddConstraint_Click() {
    platform::trap(QStringLiteral("frmAddTable, cmdAddConstraint_Click"), [this] {
        forms::Show(forms::DefaultInstance<frmTableConst>());
        Gen_SQL();
    });
}

// The clause is stored as given and reaches the create statement as part of design(), so it must
// already be valid SQL with its names quoted.
void frmAddTable::AddConstraint(const QString& clause) {
    lstConstraints->addItem(clause);
    Gen_SQL();
}

void frmAddTable::cmdAddInherit_Click() {
    platform::trap(QStringLiteral("frmAddTable, cmdAddInherit_Click"), [this] {
        if (kxsTables->Text().isEmpty()) return refuse(QStringLiteral("You must select a table to inherit!"));
        // The list holds SQL text, so the name is quoted here, once; design() passes it on
        // unchanged.
        lstInherits->addItem(basMisc::QuoteIdent(kxsTables->Caption()));
        // Emptying the selector means the next press of Add is refused until another table is
        // chosen.
        kxsTables->setText(QString());
        Gen_SQL();
    });
}

// The statements run as one transaction: a failure part-way (the table after its sequence)
// leaves nothing behind, and the window stays as it was for another try.
void frmAddTable::cmdCreate_Click() {
    // Becomes true only at the end of the trapped block, so after a refusal or an error the window
    // stays open.
    bool created = false;
    platform::trap(
        QStringLiteral("frmAddTable, cmdCreate_Click"),
        [&] {
            // Checked before BeginStatus, so this early return leaves no status message to end.
            if (txtTable->text().isEmpty()) return refuse(QStringLiteral("You must enter a table name!"));
            // One list serves for both execution and logging, so the two cannot differ.
            const QStringList sql = statements();
            basMisc::BeginStatus(QStringLiteral("Creating Table..."));
            {
                ado::Transaction t(basGlobal::gConnection);
                for (const QString& s : sql) basMisc::ExecuteLogged(s);
                t.Commit();
            }
            // Runs after the commit, so these entries stand for statements that took effect.
            for (const QString& s : sql) basMisc::LogQuery(s);
            if (auto* browser = qobject_cast<frmTables*>(forms::FindByName(QStringLiteral("frmTables")))) browser->cmdRefresh_Click();
            SerialColumn.clear();
            basMisc::EndStatus();
            created = true;
        },
        [] { basMisc::EndStatus(); });
    // The form deletes itself on closing, so this is the last step and lies outside the lambda
    // that uses its members.
    if (created) forms::Unload(this);
}
