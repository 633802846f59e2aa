// The table browser's commands on the selected node: create and drop tables, rename tables and
// columns, add a column, edit a comment, view a table's rows.
#include "frmAddColumn.h"
#include "frmAddTable.h"
#include "frmComments.h"
#include "app/sqltools/frmSQLOutput.h"   // the program links the SQL tools whole
#include "frmTables.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "TableQueries.h"
#include "TableText.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {
// Being void itself, it can stand in a command's return statement: "return refuse(...)" shows the
// message and leaves in one step.
void refuse(const QString& text) { ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Error")); }
} // namespace

// On none the user has already seen the message, so callers return without one of their own.
// cmdRenColumn_Click does not come through here, since it needs a column node and takes the table
// from that node's parent.
std::optional<frmTables::TableInfo> frmTables::selectedTable() {
    QTreeWidgetItem* node = trvBrowser->SelectedItem();
    const std::optional<TableInfo> t = tableOf(node);
    if (!t) refuse(QStringLiteral("That object is not a table!"));
    return t;
}

void frmTables::cmdAddTable_Click() {
    platform::trap(QStringLiteral("frmTables, cmdAddTable_Click"), [] { forms::Show(forms::DefaultInstance<frmAddTable>()); });
}

// The dialog is told its table now: it adds to the table chosen here, whatever is selected
// in the tree when its button is pressed.
void frmTables::cmdAddColumn_Click() {
    platform::trap(QStringLiteral("frmTables, cmdAddColumn_Click"), [this] {
        const std::optional<TableInfo> t = selectedTable();
        if (!t) return;
        if (tables::IsSystemTable(t->name)) return refuse(QStringLiteral("That is a system table!"));
        frmAddColumn* f = forms::DefaultInstance<frmAddColumn>();
        f->setTarget(t->quoted(), t->display);
        forms::Show(f);
    });
}

// Chooses by the details frame that is shown, not by the node selected in the tree: the first row
// of the list whose frame is visible supplies the OID box and the message. With the datasource
// frame shown no row matches, and the command ends without a message. A further details frame with
// comments needs a row here.
void frmTables::cmdComment_Click() {
    platform::trap(QStringLiteral("frmTables, cmdComment_Click"), [this] {
        const struct {
            QWidget* frame;
            QLineEdit* oid;
            const char* message;
        } frames[] = {
            {fraTable, txtOID, "You must select a table to edit the comment for."},
            {fraColumn, txtColOID, "You must select a column to edit the comment for."},
            {fraCheck, txtCheckOID, "You must select a Check Constraint to edit the comment for."},
            {fraForeign, txtForeignOID, "You must select a Foreign Key to edit the comment for."},
            {fraPrimary, txtPrimaryOID, "You must select a Primary Key to edit the comment for."},
            {fraUnique, txtUniqueOID, "You must select a Unique Constraint to edit the comment for."},
        };
        for (const auto& f : frames) {
            if (!fraDetails->IsShown(f.frame)) continue;
            if (f.oid->text().isEmpty()) return refuse(QString::fromLatin1(f.message));
            // frmComments::Open takes no arguments, so the OID and the name of this form are left
            // in two globals, and both must be set before the call.
            basGlobal::gCommentOID = f.oid->text().toLongLong();
            basGlobal::gCommentForm = QStringLiteral("frmTables");
            frmComments::Open();
            return;
        }
    });
}

void frmTables::cmdDropTable_Click() {
    platform::trap(
        QStringLiteral("frmTables, cmdDropTable_Click"),
        [this] {
            const std::optional<TableInfo> t = selectedTable();
            if (!t) return;
            if (tables::IsSystemTable(t->name)) return refuse(QStringLiteral("That is a system table!"));
            // The question shows the node's text, while the statement below uses the quoted name,
            // which may carry a schema. An answer other than Yes leaves without a change.
            if (ui::MsgBox(QStringLiteral("Are you sure you wish to delete ") + t->display + QStringLiteral("?"),
                           ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirm Table Delete")) != ui::vbYes)
                return;
            // A throw after this skips the EndStatus at the end of the body, so trap is handed a
            // second function that ends the status.
            basMisc::BeginStatus(QStringLiteral("Dropping Table..."));
            // Taken before the node is removed. A key is the kind letter, a colon and the OID, so
            // mid(2) turns "T:18320" into 18320, the number under which both maps hold the table.
            const QString key = KeyedTree::Key(trvBrowser->SelectedItem());
            const quint32 oid = key.mid(2).toUInt();
            // Comes before the bookkeeping: if this throws, the node and the cached children stay
            // in place.
            basMisc::ExecuteChange(QStringLiteral("DROP TABLE ") + t->quoted());
            // Only the dropped table's node goes; the rest of the tree stays as loaded, and the
            // details follow the node selected in its place.
            m_tables.remove(oid);
            m_children.erase(oid);
            FollowAfterRemove(key);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmTables::cmdRenTable_Click() {
    platform::trap(
        QStringLiteral("frmTables, cmdRenTable_Click"),
        [this] {
            const std::optional<TableInfo> t = selectedTable();
            if (!t) return;
            if (tables::IsSystemTable(t->name)) return refuse(QStringLiteral("That is a system table!"));
            const QString current = t->name;
            const QString quoted = t->quoted();
            const QString answer = ui::InputBox(QStringLiteral("Enter a new table name: "), QStringLiteral("Rename Table"), current);
            // An empty answer or the unchanged name ends the command before a statement is sent.
            // The comparison is case-sensitive, so renaming orders to Orders does go to the
            // server.
            if (answer.isEmpty() || answer == current) return;
            basMisc::BeginStatus(QStringLiteral("Renaming Table..."));
            // Only the old name may carry a schema. RENAME TO takes a bare name in PostgreSQL, so
            // the answer is quoted as one identifier and the table stays in its schema.
            basMisc::ExecuteChange(QStringLiteral("ALTER TABLE ") + quoted + QStringLiteral(" RENAME TO ") + basMisc::QuoteIdent(answer));
            cmdRefresh_Click();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmTables::cmdRenColumn_Click() {
    platform::trap(
        QStringLiteral("frmTables, cmdRenColumn_Click"),
        [this] {
            QTreeWidgetItem* node = trvBrowser->SelectedItem();
            // A column node is keyed "F:" and hangs directly under its table's node, so the parent
            // gives the table.
            if (KeyedTree::Kind(node) != QLatin1Char('F')) return refuse(QStringLiteral("That object is not a column!"));
            const std::optional<TableInfo> t = tableOf(node->parent());
            if (!t) return refuse(QStringLiteral("That object is not a column!"));
            if (tables::IsSystemTable(t->name)) return refuse(QStringLiteral("That is a system table!"));
            const QString current = node->text(0);
            const QString table = t->quoted();
            const QString answer = ui::InputBox(QStringLiteral("Enter a new column name: "), QStringLiteral("Rename Column"), current);
            if (answer.isEmpty() || answer == current) return;
            basMisc::BeginStatus(QStringLiteral("Renaming Column..."));
            basMisc::ExecuteChange(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME COLUMN ") + basMisc::QuoteIdent(current) +
                                   QStringLiteral(" TO ") + basMisc::QuoteIdent(answer));
            cmdRefresh_Click();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmTables::cmdData_Click() {
    platform::trap(QStringLiteral("frmTables, cmdData_Click"), [this] {
        const std::optional<TableInfo> t = selectedTable();
        if (!t) return;
        if (tables::IsUnreadable(t->name))
            return refuse(QStringLiteral("You cannot view pg_log, pg_variable or pg_xactlock - it's a PostgreSQL thing!"));
        const QString table = t->quoted();
        ado::Recordset count = basMisc::OpenLogged(tables::CountQuery(table));
        const long long records = count.EOF_() ? 0 : count.Fields(QStringLiteral("Records")).Value().toLongLong();
        count.Close();
        // Exactly 1000 rows open without a question, 1001 ask first. The SELECT below has no
        // limit, so this count is the only check on a large table.
        if (records > 1000 &&
            // the warning names the table, as every question before an action does
            ui::MsgBox(QStringLiteral("That table (") + t->display + QStringLiteral(") contains ") + QString::number(records) +
                           QStringLiteral(" rows which may take some time to load! Do you wish to continue?"),
                       ui::vbExclamation | ui::vbYesNo, QStringLiteral("Warning")) == ui::vbNo)
            return;
        ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT * FROM ") + table, ado::adOpenDynamic, ado::adLockPessimistic,
                                                ado::adUseServer);
        // Each call makes a new window, so the rows of several tables can be open together; it is
        // loaded and given its rows before it is shown.
        auto* viewer = new frmSQLOutput();
        forms::Load(viewer);
        viewer->Display(rs);
        forms::Show(viewer);
        viewer->raise();
    });
}
