/*
 * Sets up the shared object browser for the databases of a server and adds what is special to
 * them. A descriptor gives the base class its captions, messages and columns, and the overrides
 * supply the check before a drop, the statement and the way it runs. Creating a database opens
 * another form, while both datasource buttons lead to one routine that asks for a name, creates
 * the DSN and checks the result. The drop and the datasource commands work on the database
 * selected in the list.
 */
#include "frmDatabases.h"
#include "BoolText.h"
#include "Datasources.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "frmAddDatabase.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QListWidget>

using namespace schema;

namespace {
BrowserKind databasesKind() {
    BrowserKind k;
    k.windowName = QStringLiteral("frmDatabases");
    k.caption = QStringLiteral("Databases");
    k.listName = QStringLiteral("lstDB");
    k.listTip = QStringLiteral("Lists the databases on the current server.");
    k.systemBoxCaption = QStringLiteral("Databases");
    k.systemBoxTip = QStringLiteral("Select to view system databases.");
    k.detailsCaption = QStringLiteral("Database Details");
    k.popupName = QStringLiteral("mnuCTXDatabases");
    k.helperView = QStringLiteral("corvane_databases");
    k.nameColumn = QStringLiteral("database_name");
    k.oidColumn = QStringLiteral("database_oid");
    k.refreshStatus = QStringLiteral("Retrieving database names...");
    k.selectStatus = QStringLiteral("Retrieving database info...");
    // Each entry holds the object name of a box, its label and the column it shows, so a column
    // renamed in the helper view has to change here too.
    k.details = {
        {QStringLiteral("txtOID"), QStringLiteral("OID"), QStringLiteral("database_oid")},
        {QStringLiteral("txtOwner"), QStringLiteral("Owner"), QStringLiteral("database_owner")},
        {QStringLiteral("txtPath"), QStringLiteral("Path"), QStringLiteral("database_path")},
        {QStringLiteral("txtComments"), QStringLiteral("Comments"), QStringLiteral("database_comments")},
    };
    k.dropNoSelection = QStringLiteral("You must select a database to delete!");
    k.dropConfirm = QStringLiteral("Are you sure you wish to delete this database?");
    k.dropConfirmTitle = QStringLiteral("Delete Database?");
    k.dropStatus = QStringLiteral("Dropping Database...");
    k.commentNoSelection = QStringLiteral("You must select a database to edit the comment for!");
    // There are 1440 twips to the inch, so 2940 are 196 pixels at 96 dots an inch.
    k.listWidthTwips = 2940;
    return k;
}
} // namespace

frmDatabases::frmDatabases(QWidget* parent) : ObjectBrowser(databasesKind(), parent) {
    cmdCreatedb = addButton(QStringLiteral("cmdCreatedb"), QStringLiteral("&Create db"),
                            QStringLiteral("Create a new database."), [this] { cmdCreatedb_Click(); });
    cmdDropdb = addButton(QStringLiteral("cmdDropdb"), QStringLiteral("&Drop db"),
                          QStringLiteral("Drop the selected database."), [this] { cmdDropdb_Click(); });
    cmdUserDSN = addButton(QStringLiteral("cmdUserDSN"), QStringLiteral("&User DSN"),
                           QStringLiteral("Click to create a User DSN for the selected database."),
                           [this] { cmdUserDSN_Click(); });
    cmdSystemDSN = addButton(QStringLiteral("cmdSystemDSN"), QStringLiteral("&System DSN"),
                             QStringLiteral("Click to create a System DSN for the selected database."),
                             [this] { cmdSystemDSN_Click(); });
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected database."), [this] { cmdComment_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), QStringLiteral("Refresh the list."),
                           [this] { cmdRefresh_Click(); });
    Form_Load();
}

void frmDatabases::cmdCreatedb_Click() {
    platform::trap(where(QStringLiteral("cmdCreatedb_Click")),
                   [] { forms::Show(forms::DefaultInstance<frmAddDatabase>()); });
}

void frmDatabases::cmdDropdb_Click() { DropSelected(QStringLiteral("cmdDropdb_Click")); }

bool frmDatabases::DropRefused() {
    const QString name = SelectedName();
    // Compared in upper case, so Template1 is refused as well. This test needs no query and
    // therefore also holds on 7.x servers.
    if (name.toUpper() == QLatin1String("TEMPLATE1")) {
        Refuse(QStringLiteral("You cannot delete the template1 database!"));
        return true;
    }
    // The server refuses both too, but only after the question; 7.x servers know no
    // template flag to ask for, so there the server alone decides.
    if (!basGlobal::gServerProfile.modern()) return false;
    // One row answers both questions: the template flag, and whether the name is that of the
    // database this session is in. The name is a value to compare with here, so it is quoted as a
    // literal, not as an identifier.
    ado::Recordset rs = basMisc::OpenLogged(
        QStringLiteral("SELECT d.datistemplate, d.datname = pg_catalog.current_database() AS connected "
                       "FROM pg_catalog.pg_database d WHERE d.datname = ") +
        basMisc::QuoteLiteral(name));
    // Both start as false: if the query cannot be opened or finds no row, nothing is refused here
    // and the server decides at the drop.
    bool isTemplate = false, connected = false;
    if (rs.IsOpen() && !rs.EOF_()) {
        isTemplate = IsTrueText(rs.Fields(0).Text());
        connected = IsTrueText(rs.Fields(1).Text());
    }
    // Closed before the refusals below, which leave the method early.
    if (rs.IsOpen()) rs.Close();
    if (isTemplate) {
        Refuse(QStringLiteral("You cannot delete a template database!"));
        return true;
    }
    if (connected) {
        Refuse(QStringLiteral("You cannot delete the database you are connected to!"));
        return true;
    }
    return false;
}

QString frmDatabases::DropStatement() const { return QStringLiteral("DROP DATABASE ") + basMisc::QuoteIdent(SelectedName()); }

// DROP DATABASE runs outside a transaction (the session is in autocommit) and is not recorded
// in the revision log: an upgrade script applies to a database, it does not make or drop one.
void frmDatabases::RunDrop(const QString& sql) {
    // The statement goes to the SQL view first, so it is handed over even when running it fails.
    basMisc::SetSQLView(sql);
    basMisc::ExecuteLogged(sql);
}

void frmDatabases::cmdUserDSN_Click() {
    platform::trap(where(QStringLiteral("cmdUserDSN_Click")), [this] { createDatasource(false); });
}

void frmDatabases::cmdSystemDSN_Click() {
    platform::trap(where(QStringLiteral("cmdSystemDSN_Click")), [this] { createDatasource(true); });
}

void frmDatabases::createDatasource(bool system) {
    const QString kindText = system ? QStringLiteral("System") : QStringLiteral("User");
    const QString database = SelectedName();
    // No selection gives an empty name. The list takes the focus so that the user can choose at
    // once.
    if (database.isEmpty()) {
        Refuse(QStringLiteral("You must select a database!"));
        list()->setFocus();
        return;
    }
    // The database's own name is offered as the default. Cancel gives no value at all and an
    // emptied box gives an empty text, hence the two tests below.
    const std::optional<QString> answer =
        ui::InputBoxOrCancel(QStringLiteral("Enter a name for the new %1 DSN:").arg(kindText),
                             QStringLiteral("Create %1 DSN").arg(kindText), database);
    // Cancel, or no name, ends the command quietly
    if (!answer || answer->isEmpty()) return;
    const QString name = *answer;
    // Asked before anything is created, so an existing DSN of that name is left as it is.
    if (basMisc::DSNExists(name)) {
        Refuse(QStringLiteral("A DSN with this name already exists!"));
        return;
    }
    QString reason;
    // An Error becomes a reason instead of leaving the method, so the failure is logged below
    // together with the DSN's name. Other exceptions go on to the trap of the calling command.
    try {
        basMisc::CreateDatasource(system, name, basMisc::DSNServer(), basMisc::DSNPort(), database);
    } catch (const platform::Error& e) {
        reason = e.Description;
    }
    // A call without an error is not enough, the DSN must also be found afterwards. If nothing was
    // thrown for sales but no such DSN exists, the log reads "Failed to create User DSN: sales"
    // with no reason in brackets.
    if (reason.isEmpty() && basMisc::DSNExists(name)) {
        // The name is joined on after arg(), so a %1 typed into it is not replaced.
        basMisc::LogLine(QStringLiteral("Created %1 DSN: ").arg(kindText) + name);
        ui::MsgBox(QStringLiteral("%1 DSN successfully created!").arg(kindText), ui::vbInformation);
    } else {
        basMisc::LogLine(QStringLiteral("Failed to create %1 DSN: ").arg(kindText) + name +
                         (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
        Refuse(QStringLiteral("%1 DSN creation failed!").arg(kindText));
    }
}
