/*
 * Supplies what the shared object browser needs to show views: a table of names, captions and
 * messages, five buttons, the statement that drops a view, and a window with a view's rows. The
 * constructor hands the table to the base class, adds the buttons and only then loads the form.
 * Dropping and viewing both put a question to the server first, one for the kind of the relation
 * and the other for the number of rows, and both pass the view's name through QuoteIdent before it
 * enters a statement.
 */
#include "frmViews.h"
#include "SqlText.h"
#include "Statements.h"
#include "SystemFilter.h"
#include "app/sqltools/frmSQLOutput.h"
#include "basGlobal.h"
#include "frmAddView.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"

using namespace schema;

namespace {
// A free function and not a member, because its result is an argument of the base class
// constructor and is needed before the frmViews part of the object exists.
BrowserKind viewsKind() {
    BrowserKind k;
    k.windowName = QStringLiteral("frmViews");
    k.caption = QStringLiteral("Views");
    k.listName = QStringLiteral("lstView");
    k.systemBoxCaption = QStringLiteral("Views");
    k.systemBoxTip = QStringLiteral("Select to view system views");
    k.detailsCaption = QStringLiteral("View Details");
    k.popupName = QStringLiteral("mnuCTXViews");
    k.helperView = QStringLiteral("corvane_views");
    k.nameColumn = QStringLiteral("view_name");
    // view_oid appears in three places that must agree: here, as the source of the OID field
    // below, and in DropStatement, which reads the selected value by that name.
    k.oidColumn = QStringLiteral("view_oid");
    k.refreshStatus = QStringLiteral("Retrieving View Names...");
    k.selectStatus = QStringLiteral("Retrieving View Info...");
    k.details = {
        {QStringLiteral("txtOID"), QStringLiteral("OID"), QStringLiteral("view_oid")},
        {QStringLiteral("txtOwner"), QStringLiteral("Owner"), QStringLiteral("view_owner")},
        {QStringLiteral("txtACL"), QStringLiteral("ACL"), QStringLiteral("view_acl")},
        {QStringLiteral("txtDefinition"), QStringLiteral("Definition"), QStringLiteral("view_definition"), 1200},
        {QStringLiteral("txtComments"), QStringLiteral("Comments"), QStringLiteral("view_comments")},
    };
    k.dropNoSelection = QStringLiteral("You must select a View to delete!");
    k.dropConfirm = QStringLiteral("Are you sure you wish to delete this View?");
    k.dropConfirmTitle = QStringLiteral("Confirm View Delete");
    k.dropStatus = QStringLiteral("Dropping View...");
    k.commentNoSelection = QStringLiteral("You must select a View to edit the comment for.");
    return k;
}
} // namespace

frmViews::frmViews(QWidget* parent) : ObjectBrowser(viewsKind(), parent) {
    cmdCreateView = addButton(QStringLiteral("cmdCreateView"), QStringLiteral("&Create View"),
                              QStringLiteral("Create a new View."), [this] { cmdCreateView_Click(); });
    cmdDropView = addButton(QStringLiteral("cmdDropView"), QStringLiteral("&Drop View"),
                            QStringLiteral("Delete the selected View."), [this] { cmdDropView_Click(); });
    // cmdComment_Click and cmdRefresh_Click are inherited through ObjectBrowser; the other three
    // handlers are declared in frmViews itself.
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected View."), [this] { cmdComment_Click(); });
    cmdViewData = addButton(QStringLiteral("cmdViewData"), QStringLiteral("&View Data"),
                            QStringLiteral("Show the rows of the selected View."), [this] { cmdViewData_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"),
                           QStringLiteral("Refresh the list of Views."), [this] { cmdRefresh_Click(); });
    // Comes last and in this constructor: by now the button pointers are set and virtual calls
    // reach the overrides of frmViews, which they would not do from the base class constructor.
    Form_Load();
}

void frmViews::cmdCreateView_Click() {
    platform::trap(where(QStringLiteral("cmdCreateView_Click")), [] { forms::Show(forms::DefaultInstance<frmAddView>()); });
}

// A materialized view is listed as a view, but only DROP MATERIALIZED VIEW drops it.
QString frmViews::DropStatement() const {
    // Remains the keyword when the server profile is not modern, when the lookup does not open or
    // finds no row, and for any relkind other than m.
    QString keyword = QStringLiteral("DROP VIEW ");
    if (basGlobal::gServerProfile.modern()) {
        const QString oid = SelectedValue(QStringLiteral("view_oid"));
        // toUInt gives 0 for text that is not a number. No relation has OID 0, so the lookup then
        // finds no row and plain DROP VIEW is kept.
        ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT relkind FROM pg_catalog.pg_class WHERE oid = ") +
                                                OidConstant(oid.toUInt()));
        if (rs.IsOpen() && !rs.EOF_() && rs.Fields(0).Text() == QLatin1String("m"))
            keyword = QStringLiteral("DROP MATERIALIZED VIEW ");
        if (rs.IsOpen()) rs.Close();
    }
    return keyword + basMisc::QuoteIdent(SelectedName());
}

void frmViews::cmdViewData_Click() {
    platform::trap(where(QStringLiteral("cmdViewData_Click")), [this] {
        const QString name = SelectedName();
        if (name.isEmpty()) {
            Refuse(QStringLiteral("You must select a view to view!"));
            return;
        }
        const QString target = basMisc::QuoteIdent(name);
        qint64 count = 0;
        {
            // The pg_catalog prefix names the built-in aggregate whatever the search path holds.
            const QString counting = basGlobal::gServerProfile.modern() ? QStringLiteral("SELECT pg_catalog.count(*) As records FROM ")
                                                                     : QStringLiteral("SELECT count(*) As records FROM ");
            ado::Recordset rs = basMisc::OpenLogged(counting + target);
            // A count that cannot be read stays 0, so the question below is skipped and the rows
            // are requested straight away. The server counts in 64 bits, hence toLongLong.
            if (rs.IsOpen() && !rs.EOF_()) count = rs.Fields(QStringLiteral("Records")).Value().toLongLong();
            if (rs.IsOpen()) rs.Close();
        }
        // Exactly 1000 rows open without a question, 1001 ask first. Any answer but Yes leaves
        // before the rows are requested.
        if (count > 1000 &&
            ui::MsgBox(QStringLiteral("That table contains ") + QString::number(count) +
                           QStringLiteral(" rows which may take some time to load! Do you wish to continue?"),
                       ui::vbYesNo | ui::vbExclamation, QStringLiteral("Warning")) != ui::vbYes)
            return;
        // The rows are only shown, so a read-only cursor that moves forward is enough, and it is
        // kept on the server.
        ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT * FROM ") + target, ado::adOpenForwardOnly,
                                                ado::adLockReadOnly, ado::adUseServer);
        // A new window for each call, so an earlier result is not replaced. It is loaded before
        // Display fills it and shown only once it has its rows.
        auto* viewer = new frmSQLOutput();
        forms::Load(viewer);
        viewer->Display(rs);
        forms::Show(viewer);
        viewer->raise();
    });
}
