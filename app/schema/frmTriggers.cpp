/*
 * Adapts the shared object browser to triggers read from the corvane_triggers view. ListQuery
 * narrows the list further on newer servers, FillDetails turns the numeric trigger type of the
 * selected row into three readable boxes, and DropStatement joins the selected trigger with its
 * table. The last two depend on columns the list query must deliver, trigger_type and
 * trigger_table, so a change to the view or the query reaches them as well.
 */
#include "frmTriggers.h"
#include "SqlText.h"
#include "SystemFilter.h"
#include "TriggerType.h"
#include "basGlobal.h"
#include "frmAddTrigger.h"
#include "platform/err/Err.h"

using namespace schema;

namespace {
BrowserKind triggersKind() {
    BrowserKind k;
    k.windowName = QStringLiteral("frmTriggers");
    k.caption = QStringLiteral("Triggers");
    k.listName = QStringLiteral("lstTrig");
    k.systemBoxCaption = QStringLiteral("Triggers");
    k.systemBoxTip = QStringLiteral("Select to view system triggers.");
    k.detailsCaption = QStringLiteral("Trigger Details");
    k.popupName = QStringLiteral("mnuCTXTriggers");
    k.helperView = QStringLiteral("corvane_triggers");
    k.nameColumn = QStringLiteral("trigger_name");
    k.oidColumn = QStringLiteral("trigger_oid");
    // ListQuery passes this on to SystemConditions together with the name and oid columns, so
    // constraint triggers with this prefix are filtered along with the system ones.
    k.furtherHiddenPrefixes = {QStringLiteral("RI_ConstraintTrigger_")};
    k.refreshStatus = QStringLiteral("Retrieving Trigger Names...");
    k.selectStatus = QStringLiteral("Retrieving trigger info...");
    k.loadLineInRefresh = true;
    // Executes, Event and For Each have no column of their own: all three are decoded from
    // trigger_type in FillDetails, which finds the boxes by these names.
    k.details = {
        {QStringLiteral("txtOID"), QStringLiteral("OID"), QStringLiteral("trigger_oid")},
        {QStringLiteral("txtTable"), QStringLiteral("Table"), QStringLiteral("trigger_table")},
        {QStringLiteral("txtFunction"), QStringLiteral("Function"), QStringLiteral("trigger_function")},
        {QStringLiteral("txtExecutes"), QStringLiteral("Executes"), {}},
        {QStringLiteral("txtEvent"), QStringLiteral("Event"), {}},
        {QStringLiteral("txtForEach"), QStringLiteral("For Each"), {}},
        {QStringLiteral("txtComments"), QStringLiteral("Comments"), QStringLiteral("trigger_comments")},
    };
    k.dropNoSelection = QStringLiteral("You must select a Trigger to delete!");
    k.dropConfirm = QStringLiteral("Are you sure you wish to delete this Trigger?");
    k.dropConfirmTitle = QStringLiteral("Confirm Trigger Delete");
    k.dropStatus = QStringLiteral("Dropping Trigger...");
    k.commentNoSelection = QStringLiteral("You must select a Trigger to edit the comment for.");
    return k;
}
} // namespace

frmTriggers::frmTriggers(QWidget* parent) : ObjectBrowser(triggersKind(), parent) {
    cmdCreateTrig = addButton(QStringLiteral("cmdCreateTrig"), QStringLiteral("&Create Trigger"),
                              QStringLiteral("Create a new Trigger."), [this] { cmdCreateTrig_Click(); });
    cmdDropTrig = addButton(QStringLiteral("cmdDropTrig"), QStringLiteral("&Drop Trigger"),
                            QStringLiteral("Delete the selected Trigger."), [this] { cmdDropTrig_Click(); });
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected Trigger."), [this] { cmdComment_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"),
                           QStringLiteral("Refresh the list of Triggers."), [this] { cmdRefresh_Click(); });
    // Runs last, so that the buttons exist and virtual calls made while loading reach the
    // ListQuery of this class.
    Form_Load();
}

void frmTriggers::cmdCreateTrig_Click() {
    platform::trap(where(QStringLiteral("cmdCreateTrig_Click")),
                   [] { forms::Show(forms::DefaultInstance<frmAddTrigger>()); });
}

// Modern servers mark the triggers they make for a constraint as internal, whatever their name
// (RI_ConstraintTrigger_..., Unique_ConstraintTrigger_...).
QString frmTriggers::ListQuery(bool showSystem) const {
    // The base query serves two cases: system triggers are wanted, so nothing is to be hidden, or
    // the server is older and the internal flag is not consulted.
    if (showSystem || !basGlobal::gServerProfile.modern()) return ObjectBrowser::ListQuery(showSystem);
    // Inside the subquery trigger_oid is the column of the outer view, since pg_trigger has none
    // of that name. NOT EXISTS filters without adding columns or repeating rows, as a join might.
    // OPERATOR(pg_catalog.=) names the built-in comparison, whatever operators the search path
    // offers.
    return QStringLiteral("SELECT * FROM corvane_triggers WHERE ") +
           SystemConditions(kind().nameColumn, kind().oidColumn, kind().furtherHiddenPrefixes) +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_trigger g WHERE g.oid OPERATOR(pg_catalog.=) trigger_oid "
                          "AND g.tgisinternal) ORDER BY trigger_name");
}

void frmTriggers::FillDetails(ado::Recordset& row) {
    ObjectBrowser::FillDetails(row);
    // One integer yields all three texts. The row must therefore carry trigger_type, though no box
    // shows it directly; SELECT * in ListQuery brings it along.
    const TriggerTypeText t = DecodeTriggerType(row.Fields(QStringLiteral("trigger_type")).Value().toInt(),
                                                basGlobal::gServerProfile.modern());
    setBoxText(QStringLiteral("txtForEach"), t.forEach);
    setBoxText(QStringLiteral("txtExecutes"), t.executes);
    setBoxText(QStringLiteral("txtEvent"), t.event);
}

// The table is the one the selection read with the trigger, not whatever the box shows now.
QString frmTriggers::DropStatement() const {
    // A trigger name is unique only within its table, so the statement needs both: "audit" may
    // exist on "orders" and on "items", and ON decides which one goes.
    const QString table = SelectedValue(QStringLiteral("trigger_table"));
    return QStringLiteral("DROP TRIGGER ") + basMisc::QuoteIdent(SelectedName()) + QStringLiteral(" ON ") +
           basMisc::QuoteIdent(table);
}
