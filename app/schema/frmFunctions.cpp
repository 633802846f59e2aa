/*
 * Sets up the shared object browser for functions and replaces the two statements where they need
 * more than a name: the list and the drop. On modern servers the list brings along the kind and
 * signature of each routine, and the drop reads both from the selected row, so the column names in
 * the two methods must agree. Older servers use the base list, and the drop is put together from
 * name and arguments.
 */
#include "frmFunctions.h"
#include "SqlText.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "frmAddFunction.h"
#include "platform/err/Err.h"

using namespace schema;

namespace {
BrowserKind functionsKind() {
    BrowserKind k;
    k.windowName = QStringLiteral("frmFunctions");
    k.caption = QStringLiteral("Functions");
    k.listName = QStringLiteral("lstFunc");
    k.systemBoxName = QStringLiteral("chkFunctions");
    k.systemBoxCaption = QStringLiteral("Functions");
    k.systemBoxTip = QStringLiteral("Select to view system functions.");
    k.detailsCaption = QStringLiteral("Function Details");
    k.popupName = QStringLiteral("mnuCTXFunctions");
    k.helperView = QStringLiteral("corvane_functions");
    k.nameColumn = QStringLiteral("function_name");
    k.oidColumn = QStringLiteral("function_oid");
    k.refreshStatus = QStringLiteral("Retrieving Function Names...");
    k.selectStatus = QStringLiteral("Retrieving Function Info...");
    k.details = {
        {QStringLiteral("txtOID"), QStringLiteral("OID"), QStringLiteral("function_oid")},
        {QStringLiteral("txtOwner"), QStringLiteral("Owner"), QStringLiteral("function_owner")},
        {QStringLiteral("txtKind"), QStringLiteral("Kind"), {}},
        {QStringLiteral("txtArguments"), QStringLiteral("Arguments"), QStringLiteral("function_arguments"), 555},
        {QStringLiteral("txtReturns"), QStringLiteral("Returns"), QStringLiteral("function_returns")},
        {QStringLiteral("txtFunction"), QStringLiteral("Function"), QStringLiteral("function_source"), 870},
        {QStringLiteral("txtLanguage"), QStringLiteral("Language"), QStringLiteral("function_language")},
        {QStringLiteral("txtComments"), QStringLiteral("Comments"), QStringLiteral("function_comments")},
    };
    // Position 2 is Kind, after OID and Owner, so an entry put in front of it has to move both
    // indexes. Only the modern list query has a function_kind column; on older servers the box is
    // removed.
    if (basGlobal::gServerProfile.modern()) k.details[2].column = QStringLiteral("function_kind");
    else k.details.removeAt(2);
    k.dropNoSelection = QStringLiteral("You must select a function to delete!");
    k.dropConfirm = QStringLiteral("Are you sure you wish to delete this Function?");
    k.dropConfirmTitle = QStringLiteral("Confirm Function Delete");
    k.dropStatus = QStringLiteral("Dropping Function...");
    k.commentNoSelection = QStringLiteral("You must select a function to edit the comment for.");
    return k;
}
} // namespace

frmFunctions::frmFunctions(QWidget* parent) : ObjectBrowser(functionsKind(), parent) {
    cmdCreateFunc = addButton(QStringLiteral("cmdCreateFunc"), QStringLiteral("&Create Function"),
                              QStringLiteral("Create a new function."), [this] { cmdCreateFunc_Click(); });
    cmdDropFunc = addButton(QStringLiteral("cmdDropFunc"), QStringLiteral("&Drop Function"),
                            QStringLiteral("Delete the selected function."), [this] { cmdDropFunc_Click(); });
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected function."), [this] { cmdComment_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"),
                           QStringLiteral("Refresh the list of function."), [this] { cmdRefresh_Click(); });
    // Comes last, when the buttons exist and virtual calls reach the ListQuery() of this class.
    Form_Load();
}

void frmFunctions::cmdCreateFunc_Click() {
    platform::trap(where(QStringLiteral("cmdCreateFunc_Click")),
                   [] { forms::Show(forms::DefaultInstance<frmAddFunction>()); });
}

// On modern servers each row also carries what the routine is and its exact signature as the
// server writes it (regprocedure), which the drop names: a function, a procedure and an
// aggregate each have a DROP of their own, and overloads differ only in their arguments.
QString frmFunctions::ListQuery(bool showSystem) const {
    if (!basGlobal::gServerProfile.modern()) return ObjectBrowser::ListQuery(showSystem);
    // PostgreSQL 11 replaced the proisagg flag of pg_proc by prokind, so each form works only on
    // its side of that version. Before 11 there are no procedures, and window functions are listed
    // as Function.
    const QString kind = basGlobal::gServerProfile.atLeast(11)
                             ? QStringLiteral("CASE p.prokind WHEN 'p' THEN 'Procedure' WHEN 'a' THEN 'Aggregate' "
                                              "WHEN 'w' THEN 'Window' ELSE 'Function' END")
                             : QStringLiteral("CASE WHEN p.proisagg THEN 'Aggregate' ELSE 'Function' END");
    // f.* keeps the columns of the view, so the details still find theirs by name. For add with
    // two int4 arguments the signature reads add(integer,integer).
    QString sql = QStringLiteral("SELECT f.*, ") + kind +
                  QStringLiteral(" AS function_kind, p.oid::pg_catalog.regprocedure::pg_catalog.text AS function_signature "
                                 "FROM corvane_functions f JOIN pg_catalog.pg_proc p ON p.oid = f.function_oid");
    if (!showSystem)
        sql += QStringLiteral(" WHERE ") + SystemConditions(QStringLiteral("f.function_name"), QStringLiteral("f.function_oid"));
    // Overloads share a name, so their arguments settle the order among them.
    return sql + QStringLiteral(" ORDER BY f.function_name, f.function_arguments");
}

QString frmFunctions::DropStatement() const {
    // For add with the arguments int4, int4 the quoted name is followed by (int4, int4), which
    // picks one overload. The arguments stay unquoted because they are a list of types, not one
    // name.
    if (!basGlobal::gServerProfile.modern())
        return QStringLiteral("DROP FUNCTION ") + basMisc::QuoteIdent(SelectedName()) + QStringLiteral(" (") +
               SelectedValue(QStringLiteral("function_arguments")) + QLatin1Char(')');
    // The words compared are those ListQuery() writes in its CASE, so both places change together.
    // Window and Function fall through to DROP FUNCTION, which removes window functions too.
    const QString kind = SelectedValue(QStringLiteral("function_kind"));
    const QString keyword = kind == QLatin1String("Procedure")   ? QStringLiteral("DROP PROCEDURE ")
                            : kind == QLatin1String("Aggregate") ? QStringLiteral("DROP AGGREGATE ")
                                                                 : QStringLiteral("DROP FUNCTION ");
    // The server has already quoted the signature where needed. QuoteIdent() would turn the whole
    // text, brackets included, into a single name.
    return keyword + SelectedValue(QStringLiteral("function_signature"));
}
