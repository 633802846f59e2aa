/*
 * Turns the choices of a form into one CREATE TRIGGER statement and keeps a preview of it up to
 * date. The constructor builds the controls, ties their changes to the preview and then loads the
 * form, whose table and function lists come from the server. Preview and final statement are put
 * together separately but share the helpers for the event clause and the function call. The
 * preview accepts gaps, while the build refuses at the first missing choice. A chosen function
 * travels to the statement as data stored with its list entry, not as the text the user sees.
 */
#include "frmAddTrigger.h"
#include "SelectorFill.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmTriggers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {
// Adding a button to the box's layout makes the box its parent. Qt keeps radio buttons exclusive
// among those of one parent, so Before/After and Row/Statement stay two independent pairs; left
// directly on the form, choosing Row would clear Before.
QGroupBox* frame(QWidget* parent, const QString& caption, const QList<QAbstractButton*>& buttons) {
    auto* box = new QGroupBox(caption, parent);
    auto* l = new QHBoxLayout(box);
    for (QAbstractButton* b : buttons) l->addWidget(b);
    return box;
}
} // namespace

frmAddTrigger::frmAddTrigger(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddTrigger"), QStringLiteral("Create Trigger"), 4365, 3855,
                    QStringLiteral("Creating Trigger...")},
                   parent) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter a name for the new Trigger."));
    form()->addRow(QStringLiteral("Trigger Name"), txtName);
    watch(txtName);

    optExecution = {new QRadioButton(QStringLiteral("Before"), this), new QRadioButton(QStringLiteral("After"), this)};
    optExecution[0]->setToolTip(QStringLiteral("Specify that the Trigger will execute before the event."));
    optExecution[1]->setToolTip(QStringLiteral("Specify that the Trigger will execute after the event."));
    auto* execution = frame(this, QStringLiteral("Execution Time"), {optExecution[0], optExecution[1]});
    optExecution[0]->setChecked(true);
    form()->addRow(execution);

    // The index fixes the event: timing() and BuildStatement() read 0 as Insert, 1 as Update and 2
    // as Delete, whatever the order on screen.
    chkEvent = {new QCheckBox(QStringLiteral("Insert"), this), new QCheckBox(QStringLiteral("Update"), this),
                new QCheckBox(QStringLiteral("Delete"), this)};
    chkEvent[0]->setToolTip(QStringLiteral("Specify that the trigger will occur before or after an Insert."));
    chkEvent[1]->setToolTip(QStringLiteral("Specify that the trigger will occur before or after an Update."));
    chkEvent[2]->setToolTip(QStringLiteral("Specify that the trigger will occur before or after a Deletion."));
    // placed left to right as Insert, Delete, Update
    form()->addRow(frame(this, QStringLiteral("Event"), {chkEvent[0], chkEvent[2], chkEvent[1]}));

    kxsTable = new Kx_AdoSelector(this);
    kxsTable->setObjectName(QStringLiteral("kxsTable"));
    kxsTable->setToolTip(QStringLiteral("Select the table that the trigger will be created on."));
    form()->addRow(QStringLiteral("Table"), kxsTable);
    // The selector reports a choice through a signal of its own, so it is tied to the preview here
    // and not through watch().
    connect(kxsTable, &Kx_AdoSelector::ItemSelected, this, [this] { Gen_SQL(); });

    optForEach = {new QRadioButton(QStringLiteral("Row"), this), new QRadioButton(QStringLiteral("Statement"), this)};
    optForEach[0]->setToolTip(QStringLiteral("Specify that the Trigger will execute for each affected row."));
    optForEach[1]->setToolTip(QStringLiteral("Specify that the Trigger will execute once for a single statement."));
    form()->addRow(frame(this, QStringLiteral("For Each"), {optForEach[0], optForEach[1]}));
    optForEach[0]->setChecked(true);

    cboFunction = new QComboBox(this);
    cboFunction->setObjectName(QStringLiteral("cboFunction"));
    cboFunction->setToolTip(QStringLiteral("Select the function that the trigger will execute."));
    form()->addRow(QStringLiteral("Function"), cboFunction);

    // A braced list in a range for needs a single element type, and QAbstractButton is the base
    // that radio buttons and check boxes share, hence the casts.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(optExecution[0]), static_cast<QAbstractButton*>(optExecution[1]),
                               static_cast<QAbstractButton*>(chkEvent[0]), static_cast<QAbstractButton*>(chkEvent[1]),
                               static_cast<QAbstractButton*>(chkEvent[2]), static_cast<QAbstractButton*>(optForEach[0]),
                               static_cast<QAbstractButton*>(optForEach[1])})
        watch(b);
    watch(cboFunction);
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Trigger"),
                                QStringLiteral("Create the new trigger."), [this] { cmdCreate_Click(); });
    // Stays last: FillChoices() and PreviewSQL() use the controls without a null check, and
    // virtual calls reach the overrides of this class only from this body on, not from the base
    // constructor.
    Form_Load();
}

void frmAddTrigger::FillChoices() {
    basMisc::BeginStatus(QStringLiteral("Retrieving Table & Function names..."));
    // DISTINCT ON keeps one row for each table name, and the server demands that ORDER BY begin
    // with that same expression.
    schema::FillSelector(kxsTable, QStringLiteral("SELECT DISTINCT ON(table_name) table_name, table_name FROM corvane_tables WHERE ") +
                                       schema::SystemConditions(QStringLiteral("table_name"), QStringLiteral("table_oid")) +
                                       QStringLiteral(" ORDER BY table_name"));
    // A trigger runs a function that returns trigger and takes no arguments (the server's
    // foreign-key functions and the type's input function are no choice); on 7.x those return
    // opaque like others. Each entry keeps the function's schema and name as the catalogue
    // gives them, so the statement names exactly that function whatever its name holds.
    const QString functions =
        basGlobal::gServerProfile.modern()
            ? QStringLiteral("SELECT f.function_name, f.function_arguments, n.nspname FROM corvane_functions f "
                             "JOIN pg_catalog.pg_proc p ON p.oid OPERATOR(pg_catalog.=) f.function_oid "
                             "JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) p.pronamespace "
                             "WHERE p.prorettype OPERATOR(pg_catalog.=) 'pg_catalog.trigger'::pg_catalog.regtype "
                             "AND p.pronargs OPERATOR(pg_catalog.=) 0::pg_catalog.int2 AND NOT (n.nspname "
                             "OPERATOR(pg_catalog.=) 'pg_catalog'::pg_catalog.name AND p.proname OPERATOR(pg_catalog.~~) ") +
                  schema::PrefixPattern(QStringLiteral("RI_FKey_")) +
                  QStringLiteral("::pg_catalog.text) ORDER BY f.function_name")
            : QStringLiteral("SELECT function_name, function_arguments FROM corvane_functions ORDER BY function_name");
    ado::Recordset rs = basMisc::OpenLogged(functions);
    // Entries of an earlier fill go first, so filling again gives no doubles. If the query could
    // not be opened, the list stays empty and BuildStatement() refuses for want of a function.
    cboFunction->clear();
    if (rs.IsOpen()) {
        // Only the modern query has a third column, the schema. Testing the column count lets one
        // loop read both results: the target is schema, dot and name there, and the name alone on
        // 7.x.
        const bool schemas = rs.FieldCount() > 2;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString name = rs.Fields(0).Text();
            const QString arguments = rs.Fields(1).Text();
            const QString target = (schemas ? basMisc::QuoteIdent(rs.Fields(2).Text()) + QLatin1Char('.') : QString()) +
                                   basMisc::QuoteIdent(name);
            // The text is for the reader, such as audit(), and the list of two behind it is for
            // functionCall(), which expects exactly target and arguments.
            cboFunction->addItem(name + QLatin1Char('(') + arguments + QLatin1Char(')'),
                                 QStringList{target, arguments});
        }
        rs.Close();
    }
    // Qt selects the first entry added to an empty box by itself. Undoing that makes the user pick
    // a function, since functionCall() gives nothing at index -1.
    cboFunction->setCurrentIndex(-1);
    basMisc::EndStatus();
}

QString frmAddTrigger::timing() const {
    QString t = optExecution[0]->isChecked() ? QStringLiteral(" BEFORE") : QStringLiteral(" AFTER");
    // Each chosen event adds its name and a trailing OR, and the last OR is cut off at the end.
    // After with Insert and Delete grows to " AFTER INSERT OR DELETE OR" and then loses 3
    // characters. With no event only the time remains, which the preview may show but
    // BuildStatement() refuses.
    if (chkEvent[0]->isChecked()) t += QStringLiteral(" INSERT OR");
    if (chkEvent[1]->isChecked()) t += QStringLiteral(" UPDATE OR");
    if (chkEvent[2]->isChecked()) t += QStringLiteral(" DELETE OR");
    if (t.endsWith(QLatin1String(" OR"))) t.chop(3);
    return t;
}

// The chosen function by the identity its entry keeps, never by the entry's text: a name may
// hold parentheses, semicolons or quotes. The argument type names stand as the trigger's
// arguments, each a plain word as the catalogue spells it or else a literal.
QString frmAddTrigger::functionCall() const {
    if (cboFunction->currentIndex() < 0) return {};
    const QStringList entry = cboFunction->currentData().toStringList();
    if (entry.size() != 2) return {};
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Splitting an empty text would give one empty part and so an unwanted argument; it is skipped
    // and the call ends in (). For "int4, double precision" the first part passes as a plain word,
    // while the second holds a blank and goes through QuoteLiteral().
    QStringList arguments;
    if (!entry[1].isEmpty())
        for (const QString& a : entry[1].split(QStringLiteral(", ")))
            arguments << (word.match(a).hasMatch() ? a : basMisc::QuoteLiteral(a));
    return entry[0] + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString frmAddTrigger::PreviewSQL() const {
    const QString call = functionCall();
    // timing() starts with a blank, so the one before it makes the indent two, as on the lines
    // that follow. Without a function the last line simply ends at EXECUTE PROCEDURE.
    return QStringList{
        QStringLiteral("CREATE TRIGGER ") + basMisc::QuoteIdent(txtName->text()),
        QStringLiteral(" ") + timing(),
        QStringLiteral("  ON ") + basMisc::QuoteIdent(kxsTable->Text()),
        QStringLiteral("  FOR EACH") + (optForEach[0]->isChecked() ? QStringLiteral(" ROW") : QStringLiteral(" STATEMENT")),
        QStringLiteral("  EXECUTE PROCEDURE") + (call.isEmpty() ? QString() : QLatin1Char(' ') + call),
    }.join(QStringLiteral("\r\n"));
}

// The checks stop at the first gap, so no statement is built with a hole in it, such as BEFORE ON
// when no event is chosen.
std::optional<QString> frmAddTrigger::BuildStatement() {
    if (txtName->text().isEmpty()) return Refuse(QStringLiteral("You must enter a name for the trigger!"));
    if (!chkEvent[0]->isChecked() && !chkEvent[1]->isChecked() && !chkEvent[2]->isChecked())
        return Refuse(QStringLiteral("You must select at least one trigger event!"));
    if (kxsTable->Text().isEmpty()) return Refuse(QStringLiteral("You must select a table to create the trigger on!"));
    const QString call = functionCall();
    if (call.isEmpty()) return Refuse(QStringLiteral("You must select a function for the trigger to execute!"));
    // These are the clauses of PreviewSQL() on one line, so a change to one belongs in the other
    // too. No blank follows the name because timing() brings its own.
    return QStringLiteral("CREATE TRIGGER ") + basMisc::QuoteIdent(txtName->text()) + timing() + QStringLiteral(" ON ") +
           basMisc::QuoteIdent(kxsTable->Text()) + QStringLiteral(" FOR EACH") +
           (optForEach[0]->isChecked() ? QStringLiteral(" ROW") : QStringLiteral(" STATEMENT")) +
           QStringLiteral(" EXECUTE PROCEDURE ") + call;
}

void frmAddTrigger::RefreshBrowser() { RefreshBrowserOf<frmTriggers>(); }
