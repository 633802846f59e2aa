/*
 * Lets the user compose one table constraint and hands the finished clause to the open table
 * designer. The constructor builds the controls, wires the signals and then runs Form_Load, which
 * fills the table selector from the server and the local column lists from the designer. Choosing
 * a type switches the visible frame, and choosing a referenced table reloads its columns. The four
 * Add buttons share add(), which gathers the input into a tables::ConstraintChoice, refuses a
 * missing column choice and closes the form once the clause has been passed on. The designer is
 * looked up by object name at each use, so no pointer to it is kept.
 */
#include "frmTableConst.h"
#include "FrameStack.h"
#include "Statements.h"
#include "Status.h"
#include "TableQueries.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddTable.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Callers write "return refuse(...)" inside void lambdas, so the message and the early exit stand
// in one statement.
void refuse(const QString& text) { ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Error")); }

// A list of columns to tick, never less than three rows high.
QListWidget* checkList(const QString& name, const QString& tip) {
    auto* l = new QListWidget;
    l->setObjectName(name);
    l->setToolTip(tip);
    // A throwaway row is measured because an empty list has no row height to ask for. It carries a
    // check box like the real rows, since the box can make a row taller than its text.
    auto* sample = new QListWidgetItem(QStringLiteral("Xg"), l);
    sample->setFlags(sample->flags() | Qt::ItemIsUserCheckable);
    sample->setCheckState(Qt::Unchecked);
    // The font height is the lower bound, in case the size hint comes out smaller or is not
    // available.
    const int row = std::max(l->sizeHintForRow(0), l->fontMetrics().height());
    delete sample;
    // Room for the frame and a horizontal scroll bar is added, so long names do not cost a visible
    // row. With rows of 20 pixels, a frame of 1 and a bar of 15, the minimum is 60 + 2 + 15 = 77.
    l->setMinimumHeight(3 * row + 2 * l->frameWidth() + l->horizontalScrollBar()->sizeHint().height());
    return l;
}

// Passing the list to the item's constructor appends the row and makes the list its owner. The
// check state has to be set explicitly, because Qt draws no box for an item that has none,
// whatever its flags say.
void addChecked(QListWidget* l, const QString& text) {
    auto* item = new QListWidgetItem(text, l);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// The ticked entries in list order, whatever order they were ticked in.
QStringList ticked(const QListWidget* l) {
    // The result is empty when nothing is ticked, which add() uses to refuse the choice.
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) out << l->item(i)->text();
    return out;
}

QGroupBox* kindFrame(const QString& caption, const QString& name) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(name);
    return g;
}

QPushButton* button(const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}
} // namespace

frmTableConst::frmTableConst(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTableConst"));
    setWindowTitle(QStringLiteral("Table Constraints"));
    // Closing the form also deletes it, so code that closes it must not touch a member afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    kxsType = new Kx_AdoSelector;
    kxsType->setObjectName(QStringLiteral("kxsType"));
    kxsType->setToolTip(QStringLiteral("Select the type of Constraint to add."));
    kxsType->setSelectorType(lstSelector);
    // The display and index lists hold the same four texts. kxsType_ItemSelected compares against
    // these exact strings, so a change here has to be made there too.
    kxsType->setDisplayList(QStringLiteral("Primary Key;Unique;Check;Foreign Key;"));
    kxsType->setIndexList(QStringLiteral("Primary Key;Unique;Check;Foreign Key;"));
    txtName = new QLineEdit;
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter a name for the Constraint."));
    v->addWidget(new QLabel(QStringLiteral("Constraint Type")));
    v->addWidget(kxsType);
    v->addWidget(new QLabel(QStringLiteral("Name (optional)")));
    v->addWidget(txtName);

    fraKinds = new FrameStack;
    fraPrimaryKey = kindFrame(QStringLiteral("Primary Key Constraint"), QStringLiteral("fraPrimaryKey"));
    auto* pk = new QVBoxLayout(fraPrimaryKey);
    pk->addWidget(new QLabel(QStringLiteral("Select the Primary Key Columns")));
    lstPrimaryKeyCols = checkList(QStringLiteral("lstPrimaryKeyCols"), QStringLiteral("Select the columns to include in the Primary Key Constraint"));
    pk->addWidget(lstPrimaryKeyCols);
    cmdAddPrimaryKey = button(QStringLiteral("cmdAddPrimaryKey"), QStringLiteral("&Add Primary Key"), QStringLiteral("add the Primary Key Constraint"));
    pk->addWidget(cmdAddPrimaryKey, 0, Qt::AlignRight);

    fraUnique = kindFrame(QStringLiteral("Unique Constraint"), QStringLiteral("fraUnique"));
    auto* uq = new QVBoxLayout(fraUnique);
    uq->addWidget(new QLabel(QStringLiteral("Select the Unique Columns")));
    lstUniqueCols = checkList(QStringLiteral("lstUniqueCols"), QStringLiteral("Select the columns to be included in the Unique Constraint."));
    uq->addWidget(lstUniqueCols);
    cmdAddUnique = button(QStringLiteral("cmdAddUnique"), QStringLiteral("&Add Unique"), QStringLiteral("Add the Unique Constraint"));
    uq->addWidget(cmdAddUnique, 0, Qt::AlignRight);

    fraCheck = kindFrame(QStringLiteral("Check Constraint"), QStringLiteral("fraCheck"));
    auto* ck = new QVBoxLayout(fraCheck);
    ck->addWidget(new QLabel(QStringLiteral("Enter a boolean expression for the CHECK constraint to evalute")));
    txtCheck = new QPlainTextEdit;
    txtCheck->setObjectName(QStringLiteral("txtCheck"));
    txtCheck->setToolTip(QStringLiteral("Enter an expression that evaluates to TRUE or FALSE"));
    txtCheck->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ck->addWidget(txtCheck);
    cmdAddCheck = button(QStringLiteral("cmdAddCheck"), QStringLiteral("&Add Check"), QStringLiteral("Add the Check Constraint"));
    ck->addWidget(cmdAddCheck, 0, Qt::AlignRight);

    fraForeignKey = kindFrame(QStringLiteral("Foreign Key Constraint"), QStringLiteral("fraForeignKey"));
    auto* fk = new QVBoxLayout(fraForeignKey);
    tabForeignKey = new QTabWidget;
    auto* colsTab = new QWidget;
    auto* ct = new QVBoxLayout(colsTab);
    ct->addWidget(new QLabel(QStringLiteral("Select the Foreign Key Columns:")));
    lstForeignKeyCols = checkList(QStringLiteral("lstForeignKeyCols"), QStringLiteral("Select the columns to include in the Foreign Key Constraint"));
    ct->addWidget(lstForeignKeyCols);
    auto* refTab = new QWidget;
    // one below the other, each at the height it needs; the column list takes what is left
    auto* rt = new QVBoxLayout(refTab);
    rt->addWidget(new QLabel(QStringLiteral("Select the Referenced table and Columns:")));
    auto* tableLabel = new QLabel(QStringLiteral("Table"));
    rt->addWidget(tableLabel);
    kxsTables = new Kx_AdoSelector;
    kxsTables->setObjectName(QStringLiteral("kxsTables"));
    kxsTables->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tableLabel->setBuddy(kxsTables);
    rt->addWidget(kxsTables);
    auto* columnsLabel = new QLabel(QStringLiteral("Columns"));
    rt->addWidget(columnsLabel);
    // Stays empty until a referenced table is chosen; kxsTables_ItemSelected fills it.
    lstReferencedColumns = checkList(QStringLiteral("lstReferencedColumns"), QString());
    columnsLabel->setBuddy(lstReferencedColumns);
    rt->addWidget(lstReferencedColumns, 1);
    tabForeignKey->addTab(colsTab, QStringLiteral("Columns"));
    tabForeignKey->addTab(refTab, QStringLiteral("Referenced Objects"));
    fk->addWidget(tabForeignKey);
    cmdAddForeignKey = button(QStringLiteral("cmdAddForeignKey"), QStringLiteral("&Add Foreign Key"), QStringLiteral("Add the Foreign Key Constraint"));
    fk->addWidget(cmdAddForeignKey, 0, Qt::AlignRight);

    // room for the largest kind, whichever is shown: the builder's least size holds them all
    QSize least;
    // This runs after the frames are filled, since their size hints depend on their contents.
    // Width and height grow separately: hints of 300 x 200 and 250 x 260 give 300 x 260.
    for (QWidget* f : {fraPrimaryKey, fraUnique, fraCheck, fraForeignKey}) {
        fraKinds->Add(f);
        least = least.expandedTo(f->minimumSizeHint());
    }
    fraKinds->setMinimumSize(least);
    v->addWidget(fraKinds, 1);

    connect(kxsType, &Kx_AdoSelector::ItemSelected, this, [this](const QString& i, const QString& t) { kxsType_ItemSelected(i, t); });
    connect(kxsTables, &Kx_AdoSelector::ItemSelected, this, [this](const QString& i, const QString& t) { kxsTables_ItemSelected(i, t); });
    connect(cmdAddPrimaryKey, &QPushButton::clicked, this, [this] { cmdAddPrimaryKey_Click(); });
    connect(cmdAddUnique, &QPushButton::clicked, this, [this] { cmdAddUnique_Click(); });
    connect(cmdAddCheck, &QPushButton::clicked, this, [this] { cmdAddCheck_Click(); });
    connect(cmdAddForeignKey, &QPushButton::clicked, this, [this] { cmdAddForeignKey_Click(); });
    // Comes after the connections, so that selections made while loading can already reach the
    // handlers.
    Form_Load();
}

// Loads both selectors, copies the designer's columns into the three local lists and ends by
// choosing the first constraint type. If a step fails, the second lambda still ends the status
// message.
void frmTableConst::Form_Load() {
    platform::trap(
        QStringLiteral("frmTableConst, Form_Load"),
        [this] {
            basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
            forms::SetTwipsSize(this, 4995, 4335);
            forms::SetDialogKeys(this, nullptr);
            basMisc::BeginStatus(QStringLiteral("Retrieving Table Names..."));
            const QString sql = tables::UserTablesQuery();
            basMisc::LogExecuting(sql);   // the selector runs it on a connection of its own
            kxsTables->setSQL(sql);
            kxsTables->setConnect(basGlobal::gConnectString);
            kxsTables->LoadList();
            kxsType->LoadList();
            // The cast gives null when no designer is open. The local lists then stay empty, and
            // add() refuses each kind that needs columns.
            if (auto* designer = qobject_cast<frmAddTable*>(forms::FindByName(QStringLiteral("frmAddTable")))) {
                for (const QString& fragment : designer->design().columns) {
                    // A fragment holds a whole column definition, but the constraint clause needs
                    // just the name. Each name goes into all three lists, because the kinds are
                    // ticked independently of each other.
                    const QString name = tables::FragmentColumnName(fragment);
                    for (QListWidget* l : {lstPrimaryKeyCols, lstForeignKeyCols, lstUniqueCols}) addChecked(l, name);
                }
            }
            kxsType->SelectItem(QStringLiteral("Primary Key"));
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// Shows the frame that belongs to the chosen type. Three types switch at once; Foreign Key first
// asks the server for its version, and an unknown text leaves the current frame in place.
void frmTableConst::kxsType_ItemSelected(const QString& Item, const QString&) {
    platform::trap(QStringLiteral("frmTableConst, kxsType_ItemSelected"), [&] {
        if (Item == QLatin1String("Primary Key")) return fraKinds->Show(fraPrimaryKey);
        if (Item == QLatin1String("Unique")) return fraKinds->Show(fraUnique);
        if (Item == QLatin1String("Check")) return fraKinds->Show(fraCheck);
        if (Item != QLatin1String("Foreign Key")) return;
        ado::Recordset rs = basMisc::OpenLogged(tables::VersionQuery());
        // A result without rows gives an empty version text, so no field is read past the end.
        const QString version = rs.EOF_() ? QString() : rs.Fields(0).Text();
        rs.Close();
        if (tables::VersionNumber(version) >= 7) return fraKinds->Show(fraForeignKey);
        refuse(QStringLiteral("Foreign Key constraints are only available with PostgreSQL 7.0 or higher!"));
        // Puts the selector back on a type that every server accepts, so it does not go on naming
        // Foreign Key while another frame is visible.
        kxsType->SelectItem(QStringLiteral("Primary Key"));
    });
}

void frmTableConst::kxsTables_ItemSelected(const QString&, const QString& ItemText) {
    platform::trap(
        QStringLiteral("frmTableConst, kxsTables_ItemSelected"),
        [&] {
            // Cleared before the query, so ticks made for the previous table cannot end up in a
            // clause for the new one. If the query cannot be opened the list stays empty, and
            // add() refuses the foreign key.
            lstReferencedColumns->clear();
            basMisc::BeginStatus(QStringLiteral("Retrieving column names..."));
            ado::Recordset rs = basMisc::OpenLogged(tables::ReferencedColumnsQuery(ItemText));
            while (!rs.EOF_()) {
                addChecked(lstReferencedColumns, rs.Fields(QStringLiteral("column_name")).Text());
                // Without this step the loop would read the first row forever.
                rs.MoveNext();
            }
            rs.Close();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// The common path of the four Add buttons. A null columns pointer means the kind takes no column
// list, as with Check; where merely names the calling handler in error reports.
void frmTableConst::add(tables::ConstraintKind kind, QListWidget* columns, const QString& where) {
    bool done = false;
    platform::trap(QStringLiteral("frmTableConst, ") + where, [&] {
        tables::ConstraintChoice c;
        c.kind = kind;
        c.name = txtName->text();
        if (columns) {
            c.columns = ticked(columns);
            // Returning here leaves done false, so the form stays open with its input and the user
            // can correct the choice.
            if (c.columns.isEmpty()) return refuse(QStringLiteral("You must select at least one column!"));
        }
        if (kind == tables::ConstraintKind::Check) c.check = txtCheck->toPlainText();
        if (kind == tables::ConstraintKind::ForeignKey) {
            c.referencedColumns = ticked(lstReferencedColumns);
            if (c.referencedColumns.isEmpty()) return refuse(QStringLiteral("You must select at least one referenced column!"));
            // The table is taken from the selector's caption, while the referenced columns come
            // from the list loaded for the selected table.
            c.referencedTable = kxsTables->Caption();
        }
        AddConstraint(tables::ConstraintClause(c));
        // Reached only when no check refused the input and nothing above threw.
        done = true;
    });
    // Kept outside the trap and last, because unloading can delete this object.
    if (done) forms::Unload(this);
}

void frmTableConst::cmdAddPrimaryKey_Click() { add(tables::ConstraintKind::PrimaryKey, lstPrimaryKeyCols, QStringLiteral("cmdAddPrimaryKey_Click")); }
void frmTableConst::cmdAddUnique_Click() { add(tables::ConstraintKind::Unique, lstUniqueCols, QStringLiteral("cmdAddUnique_Click")); }
void frmTableConst::cmdAddCheck_Click() { add(tables::ConstraintKind::Check, nullptr, QStringLiteral("cmdAddCheck_Click")); }
void frmTableConst::cmdAddForeignKey_Click() { add(tables::ConstraintKind::ForeignKey, lstForeignKeyCols, QStringLiteral("cmdAddForeignKey_Click")); }

// The clause goes to the designer that is open now; the builder closes either way.
void frmTableConst::AddConstraint(const QString& clause) {
    platform::trap(QStringLiteral("frmTableConst, AddConstraint"), [&] {
        // The designer is searched for again, since the user may have closed it after Form_Load
        // read its columns; a pointer saved then could dangle by now.
        auto* designer = qobject_cast<frmAddTable*>(forms::FindByName(QStringLiteral("frmAddTable")));
        if (!designer) {
            ui::MsgBox(QStringLiteral("The create table dialogue appears to have been closed!"), ui::vbCritical | ui::vbOKOnly,
                       QStringLiteral("Fatal Error"));
            return;
        }
        designer->AddConstraint(clause);
    });
}
