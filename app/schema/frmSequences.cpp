/*
 * Adapts the shared object browser to sequences, whose details come from more than one place.
 * ListQuery supplies the rows with oid, name, owner and access list; FillDetails takes one such
 * row, lets the base class fill the boxes bound to its columns, then runs two further queries, one
 * for the comment and one for the current value and settings. The column names in the list query,
 * the box names in sequencesKind() and the strings in FillDetails must agree, as they are matched
 * by text.
 */
#include "frmSequences.h"
#include "BoolText.h"
#include "CommentStore.h"
#include "SqlText.h"
#include "Statements.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "frmAddSequence.h"
#include "platform/err/Err.h"

using namespace schema;

namespace {
BrowserKind sequencesKind() {
    BrowserKind k;
    k.windowName = QStringLiteral("frmSequences");
    k.caption = QStringLiteral("Sequences");
    k.listName = QStringLiteral("lstSeq");
    k.systemBoxCaption = QStringLiteral("Sequences");
    k.systemBoxTip = QStringLiteral("Select to view system sequences.");
    k.detailsCaption = QStringLiteral("Sequence Details");
    k.popupName = QStringLiteral("mnuCTXSequences");
    k.nameColumn = QStringLiteral("relname");
    k.oidColumn = QStringLiteral("oid");
    k.refreshStatus = QStringLiteral("Retrieving Sequence Names...");
    k.selectStatus = QStringLiteral("Retrieving Sequence Info...");
    // The boxes with an empty third field have no column in the list row; FillDetails sets them by
    // the names given here, so a box renamed here must be renamed there too. No helperView is set,
    // since ListQuery names pg_class itself.
    k.details = {
        {QStringLiteral("txtOID"), QStringLiteral("OID"), QStringLiteral("oid")},
        {QStringLiteral("txtOwner"), QStringLiteral("Owner"), QStringLiteral("usename")},
        {QStringLiteral("txtACL"), QStringLiteral("ACL"), QStringLiteral("relacl")},
        {QStringLiteral("txtLastValue"), QStringLiteral("Last Value"), {}},
        {QStringLiteral("txtIncrement"), QStringLiteral("Increment"), {}},
        {QStringLiteral("txtMaximum"), QStringLiteral("Maximum"), {}},
        {QStringLiteral("txtMinimum"), QStringLiteral("Minimum"), {}},
        {QStringLiteral("txtCache"), QStringLiteral("Cache"), {}},
        {QStringLiteral("txtCycled"), QStringLiteral("Cycled"), {}},
        {QStringLiteral("txtComments"), QStringLiteral("Comments"), {}},
    };
    k.dropNoSelection = QStringLiteral("You must select a sequence to delete!");
    k.dropConfirm = QStringLiteral("Are you sure you wish to delete this sequence?");
    k.dropConfirmTitle = QStringLiteral("Confirm Sequence Delete");
    k.commentNoSelection = QStringLiteral("You must select a sequence to edit the comment for.");
    return k;
}
} // namespace

frmSequences::frmSequences(QWidget* parent) : ObjectBrowser(sequencesKind(), parent) {
    cmdCreateSeq = addButton(QStringLiteral("cmdCreateSeq"), QStringLiteral("&Create Sequence"),
                             QStringLiteral("Create a new sequence."), [this] { cmdCreateSeq_Click(); });
    cmdDropSeq = addButton(QStringLiteral("cmdDropSeq"), QStringLiteral("&Drop Sequence"),
                           QStringLiteral("Delete the selected sequence."), [this] { cmdDropSeq_Click(); });
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected sequence."), [this] { cmdComment_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"),
                           QStringLiteral("Refresh the list of sequences."), [this] { cmdRefresh_Click(); });
    // Loading waits for the constructor body: by now the buttons exist and virtual calls reach
    // this class's ListQuery and FillDetails. Called from the ObjectBrowser constructor, they
    // would still resolve to the base versions.
    Form_Load();
}

void frmSequences::cmdCreateSeq_Click() {
    platform::trap(where(QStringLiteral("cmdCreateSeq_Click")),
                   [] { forms::Show(forms::DefaultInstance<frmAddSequence>()); });
}

// There is no third answer: text that IsTrueText does not accept is shown as "No".
QString frmSequences::YesNo(const QString& boolText) {
    return IsTrueText(boolText) ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The sequences are read from the catalogue itself; on servers with schemas only those the
// search path reaches, so that the bare name the value lookup uses is the sequence shown.
QString frmSequences::ListQuery(bool showSystem) const {
    // The system conditions go in front with their own AND, so the relkind test can close the
    // WHERE clause in both cases: with showSystem it is the sole condition, without it the last
    // one.
    if (!basGlobal::gServerProfile.modern()) {
        QString sql = QStringLiteral("SELECT oid, relname, pg_get_userbyid(relowner) AS usename, relacl FROM pg_class WHERE ");
        if (!showSystem) sql += SystemConditions(QStringLiteral("relname"), QStringLiteral("oid")) + QStringLiteral(" AND ");
        return sql + QStringLiteral("relkind = 'S' ORDER BY relname");
    }
    // The columns come back as oid, relname, usename and relacl, without the c. prefix, so both
    // branches give FillDetails the same names. If two schemas on the search path each hold a
    // sequence "ids", pg_table_is_visible keeps the one found first and drops the other from the
    // list.
    QString sql = QStringLiteral("SELECT c.oid, c.relname, pg_catalog.pg_get_userbyid(c.relowner) AS usename, c.relacl "
                                 "FROM pg_catalog.pg_class c WHERE c.relkind = 'S' AND pg_catalog.pg_table_is_visible(c.oid)");
    if (!showSystem) sql += QStringLiteral(" AND ") + SystemConditions(QStringLiteral("c.relname"), QStringLiteral("c.oid"));
    return sql + QStringLiteral(" ORDER BY c.relname");
}

void frmSequences::FillDetails(ado::Recordset& row) {
    ObjectBrowser::FillDetails(row);
    const QString name = row.Fields(QStringLiteral("relname")).Text();
    const QString oidText = row.Fields(QStringLiteral("oid")).Text();
    // An oid is an unsigned 32-bit number, up to 4294967295, which a signed int cannot hold;
    // qint64 can, and the later cast to quint32 loses nothing.
    const qint64 oid = oidText.toLongLong();

    // Stays empty when the sequence has no comment row, and is written to the box regardless, so
    // the comment of the sequence shown before does not remain.
    QString comment;
    {
        ado::Recordset rs = basMisc::OpenLogged(comments::ReadQuery(oid));
        if (rs.IsOpen() && !rs.EOF_()) comment = rs.Fields(QStringLiteral("description")).Text();
        if (rs.IsOpen()) rs.Close();
    }
    setBoxText(QStringLiteral("txtComments"), comment);

    // Modern servers keep a sequence's settings in pg_sequence; its own row has the value.
    const QString values =
        basGlobal::gServerProfile.atLeast(10)
            ? QStringLiteral("SELECT s.last_value, q.seqincrement AS increment_by, q.seqmax AS max_value, q.seqmin AS min_value, "
                             "q.seqcache AS cache_value, q.seqcycle AS is_cycled FROM ") +
                  basMisc::QuoteIdent(name) + QStringLiteral(" s, pg_catalog.pg_sequence q WHERE q.seqrelid = ") +
                  OidConstant(quint32(oid))
            : QStringLiteral("SELECT last_value, increment_by, max_value, min_value, cache_value, is_cycled FROM ") +
                  basMisc::QuoteIdent(name);
    // Both forms of the query return the same six column names, the newer one by aliases such as
    // q.seqincrement AS increment_by, so one block below serves every server. In the newer form
    // the sequence has a single row and the oid picks one row of pg_sequence, so the unconditioned
    // join still yields one row.
    ado::Recordset rs = basMisc::OpenLogged(values);
    if (rs.IsOpen() && !rs.EOF_()) {
        // The numbers go from field to box as text, with no conversion here that could cut a
        // 64-bit maximum such as 9223372036854775807.
        setBoxText(QStringLiteral("txtLastValue"), rs.Fields(QStringLiteral("last_value")).Text());
        setBoxText(QStringLiteral("txtIncrement"), rs.Fields(QStringLiteral("increment_by")).Text());
        setBoxText(QStringLiteral("txtMaximum"), rs.Fields(QStringLiteral("max_value")).Text());
        setBoxText(QStringLiteral("txtMinimum"), rs.Fields(QStringLiteral("min_value")).Text());
        setBoxText(QStringLiteral("txtCache"), rs.Fields(QStringLiteral("cache_value")).Text());
        setBoxText(QStringLiteral("txtCycled"), YesNo(rs.Fields(QStringLiteral("is_cycled")).Text()));
    }
    if (rs.IsOpen()) rs.Close();
}

// Without CASCADE the server refuses the drop while something, such as a column default, still
// depends on the sequence.
QString frmSequences::DropStatement() const { return QStringLiteral("DROP SEQUENCE ") + basMisc::QuoteIdent(SelectedName()); }
