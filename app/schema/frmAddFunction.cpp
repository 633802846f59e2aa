/*
 * Collects a function's name, argument types, return type, language and body, and writes them as
 * CREATE FUNCTION. FillChoices loads the types and languages from the server. The argument buttons
 * then edit a list whose row order is the order of the function's signature, and each edit calls
 * Gen_SQL. PreviewSQL and BuildStatement share the helpers for types, arguments and language, so
 * both follow the same quoting rules; only BuildStatement checks the input. The server profile
 * decides how names are written and which types are offered.
 */
#include "frmAddFunction.h"
#include "SelectorFill.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmFunctions.h"
#include "platform/forms/Twips.h"
#include "platform/ui/Dialogs.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

frmAddFunction::frmAddFunction(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddFunction"), QStringLiteral("Create Function"), 4275, 4110, {}}, parent) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    form()->addRow(QStringLiteral("Name:"), txtName);
    watch(txtName);

    cboReturnType = new QComboBox(this);
    cboReturnType->setObjectName(QStringLiteral("cboReturnType"));
    form()->addRow(QStringLiteral("Return Type"), cboReturnType);
    watch(cboReturnType);

    auto* args = new QWidget(this);
    auto* grid = new QGridLayout(args);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    cboArguments = new QComboBox(args);
    cboArguments->setObjectName(QStringLiteral("cboArguments"));
    lstArguments = new QListWidget(args);
    lstArguments->setObjectName(QStringLiteral("lstArguments"));
    lstArguments->setFixedHeight(forms::TwipsToPixels(1035));
    grid->addWidget(cboArguments, 0, 0);
    // The list fills rows 1 to 4 of the left column beside Up, Down and Remove in rows 1 to 3; row
    // 4 has no button.
    grid->addWidget(lstArguments, 1, 0, 4, 1);
    // `b` is a reference to the member pointer, so the new button is stored in the class. `f` is
    // moved into the connection because the parameter is gone by the time a click arrives.
    auto button = [&](QPushButton*& b, const char* name, const char* caption, int row, std::function<void()> f) {
        b = new QPushButton(QString::fromLatin1(caption), args);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [f = std::move(f)] { f(); });
        grid->addWidget(b, row, 1);
    };
    button(cmdAdd, "cmdAdd", "&Add", 0, [this] { cmdAdd_Click(); });
    button(cmdUp, "cmdUp", "&Up", 1, [this] { cmdUp_Click(); });
    button(cmdDown, "cmdDown", "&Down", 2, [this] { cmdDown_Click(); });
    button(cmdRemove, "cmdRemove", "&Remove", 3, [this] { cmdRemove_Click(); });
    form()->addRow(QStringLiteral("Arguments"), args);
    // Tab goes from the type to its Add button beside it, then to the list and its buttons
    setTabOrder(cboArguments, cmdAdd);
    // Each call continues the chain from the widget that ended the previous one, so the calls must
    // stay in this order.
    setTabOrder(cmdAdd, lstArguments);
    setTabOrder(lstArguments, cmdUp);
    setTabOrder(cmdUp, cmdDown);
    setTabOrder(cmdDown, cmdRemove);

    kxsLanguage = new Kx_AdoSelector(this);
    kxsLanguage->setObjectName(QStringLiteral("kxsLanguage"));
    kxsLanguage->setToolTip(QStringLiteral("Select the the language that the function is written in."));
    form()->addRow(QStringLiteral("Language"), kxsLanguage);
    // The selector reports a choice through its own signal, so it is connected directly instead of
    // through watch.
    connect(kxsLanguage, &Kx_AdoSelector::ItemSelected, this, [this] { Gen_SQL(); });

    txtPath = new QPlainTextEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* pathLabel = new QLabel(QStringLiteral("Function or Library Path"), this);
    pathLabel->setWordWrap(true);
    form()->addRow(pathLabel, txtPath);
    watch(txtPath);

    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Function"),
                                QStringLiteral("Create the new function."), [this] { cmdCreate_Click(); });
    // Has to stay after the widgets and connections: FillChoices and PreviewSQL use the member
    // pointers, which are null until set above.
    Form_Load();
}

// The type lists: every type that is no table's row type and no array, on modern servers only
// those the search path reaches (the bare name goes into the statement); "opaque" for the
// results of 7.x servers, where trigger functions and call handlers return it (modern servers
// list trigger and language_handler among the types instead).
void frmAddFunction::FillChoices() {
    basMisc::BeginStatus(QStringLiteral("Retrieving data types and languages..."));
    const bool modern = basGlobal::gServerProfile.modern();
    ado::Recordset rs = basMisc::OpenLogged(
        modern ? QStringLiteral("SELECT typname FROM pg_catalog.pg_type WHERE typrelid = 0::pg_catalog.oid AND "
                                "pg_catalog.pg_type_is_visible(oid) ORDER BY typname")
               : QStringLiteral("SELECT typname FROM pg_type WHERE typrelid = 0 ORDER BY typname"));
    cboReturnType->clear();
    cboArguments->clear();
    QStringList types;
    QSet<QString> seen;
    // If the recordset did not open, the loop is skipped and the combos hold no server types.
    if (rs.IsOpen()) {
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString t = rs.Fields(0).Text();
            // PostgreSQL names the array type of int4 _int4, so a leading underscore marks an
            // array here. `seen` keeps a name that comes back twice from being listed twice.
            if (t.startsWith(QLatin1Char('_')) || seen.contains(t)) continue;
            seen.insert(t);
            types << t;
        }
        rs.Close();
    }
    // The copy is taken before "opaque" is added, so that word can be picked as a result but not
    // as an argument.
    QStringList returns = types;
    if (!modern) returns << QStringLiteral("opaque");
    // Sorting again puts "opaque" in its place among the names. It also gives both lists Qt's
    // case-sensitive order, whatever collation the server sorted by.
    returns.sort();
    types.sort();
    cboReturnType->addItems(returns);
    cboArguments->addItems(types);
    // Adding items to an empty combo box selects the first one. Resetting to -1 leaves the text
    // empty, so BuildStatement can tell that no return type was chosen.
    cboReturnType->setCurrentIndex(-1);
    cboArguments->setCurrentIndex(-1);
    schema::FillSelector(kxsLanguage, QStringLiteral("SELECT language_name, language_name FROM corvane_languages ORDER BY language_name"));
    // A refill also discards the arguments gathered so far, since they were picked from the
    // previous type list.
    lstArguments->clear();
    basMisc::EndStatus();
}

// Types are names the server listed; on modern servers they go in as quoted identifiers, so
// that no name (however a user spelled it) can reach beyond its place in the statement.
QString frmAddFunction::typeName(const QString& name) const {
    // An empty name skips QuoteIdent, so a preview made before a return type is chosen has nothing
    // in that place. For servers that are not modern, int4 is passed on bare.
    return basGlobal::gServerProfile.modern() && !name.isEmpty() ? basMisc::QuoteIdent(name) : name;
}

// Joins the rows from top to bottom: int4 above text gives the two types in that order. An empty
// list gives an empty string, which the callers wrap as "()", a function without arguments.
QString frmAddFunction::arguments() const {
    QStringList out;
    for (int i = 0; i < lstArguments->count(); ++i) out << typeName(lstArguments->item(i)->text());
    return out.join(QStringLiteral(", "));
}

// The language is an identifier on modern servers and a string literal on older ones, so the two
// branches can't share one quoting function.
QString frmAddFunction::language() const {
    const QString name = kxsLanguage->Text();
    return basGlobal::gServerProfile.modern() ? basMisc::QuoteIdent(name) : basMisc::QuoteLiteral(name);
}

// Lays the clauses out one per line and checks nothing, so it can be called while fields are still
// empty. BuildStatement writes the same clauses on one line.
QString frmAddFunction::PreviewSQL() const {
    return QStringList{
        QStringLiteral("CREATE FUNCTION ") + basMisc::QuoteIdent(txtName->text()),
        QStringLiteral("  (") + arguments() + QStringLiteral(") "),
        QStringLiteral("  RETURNS ") + typeName(cboReturnType->currentText()) + QLatin1Char(' '),
        QStringLiteral("  AS ") + basMisc::QuoteLiteral(txtPath->toPlainText()) + QLatin1Char(' '),
        QStringLiteral("  LANGUAGE ") + language(),
    }.join(QStringLiteral("\r\n"));
}

// The checks run in a fixed order and stop at the first empty field. An empty argument list is not
// refused, because a function may take none.
std::optional<QString> frmAddFunction::BuildStatement() {
    if (txtName->text().isEmpty()) return Refuse(QStringLiteral("You must enter a name for the function!"));
    if (cboReturnType->currentText().isEmpty()) return Refuse(QStringLiteral("You must select a return data type for the function!"));
    if (kxsLanguage->Text().isEmpty()) return Refuse(QStringLiteral("You must select a language for the function!"));
    // The same box holds either an SQL body or a library path, so the message depends on the
    // language. Only the exact lower-case name "sql" gets the first wording.
    if (txtPath->toPlainText().isEmpty())
        return Refuse(kxsLanguage->Text() == QLatin1String("sql")
                          ? QStringLiteral("You must enter an SQL statement!")
                          : QStringLiteral("You must enter the path to the object library containing the function!"));
    // The body goes in exactly as typed: quotes, backslashes, $$ and line breaks included.
    return QStringLiteral("CREATE FUNCTION ") + basMisc::QuoteIdent(txtName->text()) + QStringLiteral(" (") + arguments() +
           QStringLiteral(") RETURNS ") + typeName(cboReturnType->currentText()) + QStringLiteral(" AS ") +
           basMisc::QuoteLiteral(txtPath->toPlainText()) + QStringLiteral(" LANGUAGE ") + language();
}

void frmAddFunction::RefreshBrowser() { RefreshBrowserOf<frmFunctions>(); }

void frmAddFunction::cmdAdd_Click() {
    platform::trap(where(QStringLiteral("cmdAdd_Click")), [this] {
        // The type goes to the end of the list, and repeats are kept: two int4 rows are two
        // separate arguments.
        lstArguments->addItem(cboArguments->currentText());
        Gen_SQL();
    });
}

void frmAddFunction::cmdRemove_Click() {
    platform::trap(where(QStringLiteral("cmdRemove_Click")), [this] {
        // A list can have a current item that is not selected, so both are tested. Otherwise a row
        // that is not highlighted could be removed.
        const int row = lstArguments->currentItem() && lstArguments->currentItem()->isSelected() ? lstArguments->currentRow() : -1;
        if (row < 0) {
            Refuse(QStringLiteral("You must select an argument to remove!"));
            return;
        }
        // takeItem detaches the item and passes its ownership to the caller, hence the delete.
        // Later rows move up by one.
        delete lstArguments->takeItem(row);
        Gen_SQL();
    });
}

// Exchanges the texts of two rows while the items stay where they are. Both rows must exist,
// because item() returns null outside the list; the Up and Down handlers check this first. With
// int4, text, bool, moving row 2 up calls swap(2, 1) and gives int4, bool, text.
void frmAddFunction::swap(int from, int to) {
    const QString a = lstArguments->item(from)->text();
    lstArguments->item(from)->setText(lstArguments->item(to)->text());
    lstArguments->item(to)->setText(a);
    // The selection follows the moved argument, so repeated clicks on Up or Down carry the same
    // one along.
    lstArguments->setCurrentRow(to);
    Gen_SQL();
}

void frmAddFunction::cmdUp_Click() {
    platform::trap(where(QStringLiteral("cmdUp_Click")), [this] {
        const int row = lstArguments->currentItem() && lstArguments->currentItem()->isSelected() ? lstArguments->currentRow() : -1;
        if (row < 0) Refuse(QStringLiteral("You must select an argument to move!"));
        else if (row == 0) Refuse(QStringLiteral("This argument is already at the top!"));
        else swap(row, row - 1);
    });
}

void frmAddFunction::cmdDown_Click() {
    platform::trap(where(QStringLiteral("cmdDown_Click")), [this] {
        const int row = lstArguments->currentItem() && lstArguments->currentItem()->isSelected() ? lstArguments->currentRow() : -1;
        // This test must come before the one for the bottom row: in an empty list row is -1, and
        // row + 1 would equal the count of 0.
        if (row < 0) Refuse(QStringLiteral("You must select an argument to move!"));
        else if (row + 1 == lstArguments->count()) Refuse(QStringLiteral("This argument is already at the bottom!"));
        else swap(row, row + 1);
    });
}
