/*
 * Creates, repairs, migrates and drops the helper tables, functions and views in the connected
 * database. Chk_HelperObjects drives the work: it builds the wanted set for the server at hand,
 * stops if an existing object has the wrong owner or schema, tightens rights, and then goes step
 * by step through what is outdated or missing. Steps that need a superuser pass through one guard,
 * whose refusal ends the run by an exception and is signalled to the rest of the program through
 * gAbort. Two search paths matter throughout: existing objects are looked up by bare name on the
 * session's own path, while creating statements run inside a catalogPath scope, so the extent of
 * each scope must be kept.
 */
#include "HelperObjects.h"
#include "HelperSet.h"
#include "ServerChecks.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "Status.h"
#include "Statements.h"
#include "basGlobal.h"
#include "platform/ado/CatalogPath.h"
#include "platform/ui/Dialogs.h"
#include <QDate>
#include <memory>
#include <QDateTime>

namespace basSQL {

namespace {
using basGlobal::gConnection;
const QString CrLf = QStringLiteral("\r\n");

// Not derived from std::exception, so handlers for ordinary errors do not take it;
// Chk_HelperObjects catches it by its own type.
struct Refused {};   // the guard said no: the check stops without a report

// Unlogged: the legacy log is read without a log line of its own and copied as it stands.
ado::Recordset openQuietly(const QString& sql) { return basMisc::OpenUnlogged(sql, ado::adOpenForwardOnly, ado::adLockReadOnly); }

// A legacy value as a literal; NULL stays NULL.
QString literal(const ado::Field& f) {
    if (f.IsNull()) return QStringLiteral("NULL");
    return basMisc::QuoteLiteral(f.Text());
}

// Keeps the day alone and sets the time to one second past midnight. A date or date-time value is
// formatted as ISO; from other values the first ten characters of the text are taken, the length
// of a yyyy-MM-dd day.
QString dateLiteral(const ado::Field& f) {
    if (f.IsNull()) return QStringLiteral("NULL");
    const QVariant v = f.Value();
    QString day;
    if (v.typeId() == QMetaType::QDate) day = v.toDate().toString(Qt::ISODate);
    else if (v.typeId() == QMetaType::QDateTime) day = v.toDateTime().date().toString(Qt::ISODate);
    else day = f.Text().left(10);
    return basMisc::QuoteLiteral(day + QStringLiteral(" 00:00:01"));
}

// Gives the inside of an IN list, such as 'a', 'b'. An empty list would give IN (), which
// PostgreSQL rejects, so callers pass at least one name.
QString nameList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << basMisc::QuoteLiteral(n);
    return q.join(QStringLiteral(", "));
}

// On servers with schemas a non-superuser could plant a helper object (a function the views
// call runs with the rights of whoever reads them). An existing helper object counts only in
// the schema the set is created in and owned by a superuser; anything else stops the check.
bool trusted(const HelperSet& s) {
    if (!basGlobal::gServerProfile.modern()) return true;
    // The two legacy tables are checked as well, because migrateSettings and migrateLog later read
    // them and copy their contents into the new set.
    const QStringList tables = s.tableNames() + QStringList{QStringLiteral("corvane_sys"), QStringLiteral("corvane_log")};
    QStringList functions = s.functionNames();
    if (!s.descGuard.isEmpty()) functions << QStringLiteral("corvane_desc_guard");
    // Added to both halves of the query, so a row comes back for an object that fails either test:
    // one owned by a superuser but lying in another visible schema is still reported. The
    // visibility functions limit the search to what a bare name would reach on the session's path.
    const QString untrusted = QStringLiteral(" AND NOT (r.rolsuper AND n.nspname = pg_catalog.current_schema())");
    const QString sql =
        // any kind of relation: a view or a foreign table could stand in for a helper table too
        QStringLiteral("SELECT n.nspname AS object_schema, c.relname AS object_name, pg_catalog.current_schema() AS set_schema "
                       "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "JOIN pg_catalog.pg_roles r ON r.oid = c.relowner WHERE c.relname IN (") +
        nameList(tables + s.viewNames()) + QStringLiteral(") AND pg_catalog.pg_table_is_visible(c.oid)") + untrusted +
        QStringLiteral(" UNION ALL SELECT n.nspname, p.proname, pg_catalog.current_schema() FROM pg_catalog.pg_proc p "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace JOIN pg_catalog.pg_roles r ON r.oid = p.proowner "
                       "WHERE p.proname IN (") +
        nameList(functions) + QStringLiteral(") AND pg_catalog.pg_function_is_visible(p.oid)") + untrusted;
    ado::Recordset rs = basMisc::OpenLogged(sql);
    if (rs.EOF_()) {
        rs.Close();
        return true;
    }
    // The first row found is the one reported; further objects show up in later checks, once this
    // one is gone.
    const QString object = rs.Fields(0).Text() + QLatin1Char('.') + rs.Fields(1).Text();
    const QString schema = rs.Fields(2).Text();
    rs.Close();
    // The same signal that SuperuserChk gives.
    basGlobal::gAbort = -1;
    ui::MsgBox(QStringLiteral("Corvane will not use the Server Side Object ") + object +
                   QStringLiteral(" because it is not owned by a superuser in the schema ") + schema + QStringLiteral(".") +
                   CrLf + CrLf + QStringLiteral("Please ask a superuser to drop it, then login again."),
               ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Error"));
    return false;
}

// Runs right after corvane_param is created. Creating that table already inserts row 1, so just
// rows 2 and 3 are supplied here, either with the values of the legacy table or, if it has no row
// with id 1, with the set's defaults.
void migrateSettings(const HelperSet& s) {
    ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT * FROM corvane_sys WHERE id = 1"));
    if (rs.EOF_()) {
        basMisc::ExecuteLogged(s.rowInserts.value(1));
        basMisc::ExecuteLogged(s.rowInserts.value(2));
        rs.Close();
    } else {
        // Both values are turned into SQL text while the recordset is still open. A NULL goes over
        // as the bare word NULL, without quotes.
        const QString tracking = literal(rs.Fields(QStringLiteral("Tracking")));
        const QString version = literal(rs.Fields(QStringLiteral("Version")));
        rs.Close();
        basMisc::ExecuteLogged(QStringLiteral("INSERT INTO corvane_param VALUES (2, ") + tracking + QStringLiteral(", 'Revision Tracking enabled?')"));
        basMisc::ExecuteLogged(QStringLiteral("INSERT INTO corvane_param VALUES (3, ") + version + QStringLiteral(", 'Revision Tracking version')"));
        ui::MsgBox(QStringLiteral("Your Revision Tracking settings have been migrated to the new format used by this version of "
                                  "Corvane. Any subsequent database changes made by earlier versions of Corvane will not be "
                                  "logged correctly."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Warning"));
    }
    // Comes last on purpose: an insert that throws leaves before this line, so the old table goes
    // only after its values are stored.
    basMisc::ExecuteLogged(QStringLiteral("DROP TABLE corvane_sys"));
}

// Copies the log row by row. As dateLiteral gives all entries of one day the same time,
// event_timestamp no longer tells their order within that day.
void migrateLog() {
    ado::Recordset rs = openQuietly(QStringLiteral("SELECT * FROM corvane_log"));
    while (!rs.EOF_()) {
        basMisc::ExecuteLogged(QStringLiteral("INSERT INTO corvane_rev_log(event_timestamp, username, version, query) VALUES (") +
            dateLiteral(rs.Fields(QStringLiteral("event_date"))) + QStringLiteral(", ") +
            literal(rs.Fields(QStringLiteral("Username"))) + QStringLiteral(", ") + literal(rs.Fields(QStringLiteral("Version"))) +
            QStringLiteral(", ") + literal(rs.Fields(QStringLiteral("Query"))) + QStringLiteral(")"));
        rs.MoveNext();
    }
    rs.Close();
    // Reached once all rows are copied; a failing insert leaves the legacy log in place.
    basMisc::ExecuteLogged(QStringLiteral("DROP TABLE corvane_log"));
    ui::MsgBox(QStringLiteral("Your Revision Tracking log has been migrated to the new format used by this version of Corvane. "
                              "Any subsequent database changes made by earlier versions of Corvane will not be logged correctly."),
               ui::vbInformation | ui::vbOKOnly, QStringLiteral("Warning"));
}
// Said once per superuser logon: objects of other users in those schemas could stand in for
// what statements of other programs call.
void noteWritableSchemas() {
    // current_schemas(false) leaves out the schemas that are searched implicitly, such as
    // pg_catalog. Superusers and roles whose names begin with pg_ are not considered.
    ado::Recordset rs = basMisc::OpenLogged(QStringLiteral(
        "SELECT n.nspname FROM pg_catalog.pg_namespace n WHERE n.nspname OPERATOR(pg_catalog.=) ANY "
        "(pg_catalog.current_schemas(false)) AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE NOT r.rolsuper "
        "AND r.rolname OPERATOR(pg_catalog.!~) '^pg_' AND pg_catalog.has_schema_privilege(r.oid, n.oid, 'CREATE')) "
        "ORDER BY 1"));
    QStringList schemas;
    for (; !rs.EOF_(); rs.MoveNext()) schemas << rs.Fields(0).Text();
    rs.Close();
    // This is a log line and nothing more: the check goes on whatever is found.
    if (!schemas.isEmpty())
        basMisc::LogLine(QStringLiteral("Warning: roles that are not superusers can create objects in the schema(s) ") +
                         schemas.join(QStringLiteral(", ")) +
                         QStringLiteral(" on the search path; Corvane binds its own statements to the built-in objects."));
}

// The schema the set is created in: the first of the session's path that exists.
QString setSchema() {
    // helperSet takes an empty schema as the order to write its names without one.
    if (!basGlobal::gServerProfile.modern()) return {};
    ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT pg_catalog.current_schema()"));
    const QString schema = rs.EOF_() ? QString() : rs.Fields(0).Text();
    rs.Close();
    return schema;
}

// The set's creating statements run with only pg_catalog on the path (the set names its own
// objects by schema), so every view and function is bound to the built-ins for good.
std::unique_ptr<ado::CatalogPath> catalogPath() {
    // Callers just hold the result and never dereference it, so a null pointer serves where there
    // is no path to change. It has to be kept in a named variable, as a discarded result would end
    // the scope at once.
    if (!basGlobal::gServerProfile.modern()) return nullptr;
    return std::make_unique<ado::CatalogPath>(gConnection);
}
} // namespace

// Accepts leading spaces, one sign, digits and one decimal point, and ignores what follows.
double VersionValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    QString n;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) n += text[i++];
    bool point = false;
    // A second point ends the number: "7.1.2" gives 7.1, and " +3x" gives 3.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) n += c;
        else if (c == QLatin1Char('.') && !point) { point = true; n += c; }
        else break;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    // A text such as "-" or "." leaves no number to convert and counts as 0, lower than any
    // positive version.
    return ok ? v : 0.0;
}

// The result starts as false, so a body that fails halfway does not report a superuser.
bool SuperuserChk() {
    bool result = false;
    platform::trap(
        QStringLiteral("basSQL, SuperuserChk"),
        [&] {
            if (basMisc::SuperUser()) {
                result = true;
                return;
            }
            basGlobal::gAbort = -1;
            ui::MsgBox(QStringLiteral("Corvane could not update it's Server Side Objects because you are not a superuser.") + CrLf +
                           CrLf + QStringLiteral("Please login as a superuser."),
                       ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Error"));
        },
        [] { basMisc::EndStatus(); });
    return result;
}

// Follows the order of the set's drop list, which puts dependants first on servers that enforce
// dependencies. Each statement has its own try, so one that fails does not keep the rest from
// running.
void Drop_HelperObjects(bool all) {
    // The schema must be read before catalogPath below takes effect, since afterwards
    // current_schema() would no longer name the session's own schema.
    const HelperSet s = helperSet(basGlobal::gServerProfile, setSchema());
    basMisc::BeginStatus(QStringLiteral("Dropping Corvane Server Side Objects..."));
    const auto path = catalogPath();
    for (const auto& [sql, onlyAll] : s.drop) {
        // Entries marked true are those that hold or protect data. Without `all`, corvane_desc is
        // passed over while the views, functions and caches still go.
        if (onlyAll && !all) continue;
        try {
            basMisc::ExecuteLogged(sql);
        } catch (const std::exception&) {
            // an object that is not there, or not ours: skipped in silence
        }
    }
    basMisc::EndStatus();
}

// Existence is tested afresh at each step, because the version step may just have dropped objects
// that existed a moment before. The order is tables, functions, views: views call the functions,
// and functions use the row types of the caches. With a complete set of the current version,
// nothing is created.
void Chk_HelperObjects() {
    platform::trap(
        QStringLiteral("basSQL, Chk_HelperObjects"),
        [&] {
            const QString schema = setSchema();
            const HelperSet s = helperSet(basGlobal::gServerProfile, schema);
            bool confirmed = false;
            // Asks once per run: after the first success later calls return at once. A refusal
            // throws, which leaves the loops and steps below in one go without testing a result in
            // each.
            auto guard = [&] {
                if (confirmed) return;
                if (!SuperuserChk()) throw Refused{};
                confirmed = true;
            };
            auto exists = [](const QString& name, int kind) { return basMisc::ObjectExists(name, kind) > 0; };
            // Leaves the status message open, so that a migration following the creation runs
            // under it; the caller ends it. The path scope closes with the lambda, and the
            // migrations depend on that because they use bare names.
            auto create = [&](const HelperObject& o) {
                basMisc::BeginStatus(o.status);
                const auto path = catalogPath();
                for (const QString& sql : o.statements) basMisc::ExecuteLogged(sql);
            };

            try {
                // False without asking on servers that have no schemas, which also skips the
                // tightening of rights below.
                const bool superuser = basGlobal::gServerProfile.modern() && basMisc::SuperUser();
                if (superuser) noteWritableSchemas();
                // The user has already been told and gAbort set. Returning here comes before any
                // helper table is read or changed.
                if (!trusted(s)) return;
                // Sets made before the grants were narrowed: only superusers change the
                // parameters or read, rewrite or clear the revision log, the server names a log
                // row's user, and a comment is one per object, set by who may comment it.
                if (superuser && exists(s.param.name, basMisc::okTable)) {
                    const bool log = exists(s.revLog.name, basMisc::okTable);   // found on the session's own path
                    const bool desc = exists(s.desc.name, basMisc::okTable);
                    // Starts as true so that a missing descriptions table, or a set without a
                    // guard query, calls for no repair. The query returns a row when the trigger
                    // exists and is enabled.
                    bool guarded = true;
                    if (desc && !s.descGuardQuery.isEmpty()) {
                        ado::Recordset rs = basMisc::OpenLogged(s.descGuardQuery);
                        guarded = !rs.EOF_();
                        rs.Close();
                    }
                    // Opened after the lookups above, and held to the end of this block. The
                    // statements inside therefore name their tables with the schema.
                    const auto path = catalogPath();
                    // PostgreSQL accepts the revoking of rights that are not held, so this can be
                    // repeated on each superuser's check.
                    basMisc::ExecuteLogged(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON ") +
                                           basMisc::QuoteIdent(schema) + QStringLiteral(".corvane_param FROM public"));
                    if (log)
                        for (const QString& sql : s.revLogRights) basMisc::ExecuteLogged(sql);
                    if (!guarded) {
                        basMisc::BeginStatus(QStringLiteral("Updating Corvane Descriptions Table..."));
                        for (const QString& sql : s.descGuard) basMisc::ExecuteLogged(sql);
                        basMisc::EndStatus();
                    }
                }

                // 1. the version of an existing set
                if (exists(s.param.name, basMisc::okTable)) {
                    basMisc::BeginStatus(QStringLiteral("Checking SSO Version..."));
                    ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT param_value FROM corvane_param WHERE param_id = 1"));
                    if (rs.EOF_()) {
                        rs.Close();
                        guard();
                        // A parameter table without its version row is treated like an outdated
                        // set. The drop spares the parameters, the revision log and the
                        // descriptions, and the steps below recreate the rest.
                        Drop_HelperObjects(false);
                    } else {
                        // The text is converted before the recset closes. The comparison is
                        // numeric: were HelperVersion 7, "6.9" would lead to a drop and "7.0"
                        // would not.
                        const double v = VersionValue(rs.Fields(QStringLiteral("param_value")).Text());
                        rs.Close();
                        if (v < HelperVersion) {
                            // only a superuser may replace the set: the drop alone fails quietly
                            guard();
                            Drop_HelperObjects(false);
                        }
                    }
                    basMisc::EndStatus();
                }
                // 2. descriptions
                if (!exists(s.desc.name, basMisc::okTable)) {
                    guard();
                    create(s.desc);
                    basMisc::EndStatus();
                }
                // 3. parameters, with the settings of the legacy table
                if (!exists(s.param.name, basMisc::okTable)) {
                    guard();
                    create(s.param);
                    // Without a legacy table, rows 2 and 3 are left for step 4 to add.
                    if (exists(QStringLiteral("corvane_sys"), basMisc::okTable)) migrateSettings(s);
                    basMisc::EndStatus();
                }
                // 4. the three parameter rows
                for (int n = 1; n <= 3; ++n) {
                    // Queried once per row, so a set that lost a single row gets just that one
                    // back. The ids start at 1 and the list of inserts at 0, hence n - 1 below.
                    ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT * FROM corvane_param WHERE param_id = ") + QString::number(n));
                    const bool missing = rs.EOF_();
                    rs.Close();
                    if (missing) {
                        guard();   // only a superuser changes the parameters
                        // Ends with this block, so the next turn of the loop again finds the bare
                        // corvane_param on the session's own path.
                        const auto path = catalogPath();
                        basMisc::ExecuteLogged(s.rowInserts.value(n - 1));
                    }
                }
                // 5. revision log, with the rows of the legacy log
                if (!exists(s.revLog.name, basMisc::okTable)) {
                    guard();
                    create(s.revLog);
                    // Must follow the creation, as the old rows are inserted into the new table.
                    if (exists(QStringLiteral("corvane_log"), basMisc::okTable)) migrateLog();
                    basMisc::EndStatus();
                }
                // 6, 7. the caches
                for (const HelperObject* o : {&s.seqCache, &s.tableCache}) {
                    // The loop runs over pointers to the set's members, which avoids copying them;
                    // the set outlives the loop.
                    if (exists(o->name, basMisc::okTable)) continue;
                    guard();
                    create(*o);
                    basMisc::EndStatus();
                }
                // 8. the functions
                for (const HelperObject& f : s.functions) {
                    // The lookup is by name alone, so a function of that name with other arguments
                    // also counts as present.
                    if (exists(f.name, basMisc::okFunction)) continue;
                    guard();
                    create(f);
                    basMisc::EndStatus();
                }
                // 9. the views, replacing a table that bears a view's name
                for (const HelperObject& v : s.views) {
                    if (exists(v.name, basMisc::okTable)) {
                        guard();
                        basMisc::BeginStatus(QStringLiteral("Dropping corrupted Corvane ") + ViewTitle(v.name) + QStringLiteral(" View..."));
                        basMisc::ExecuteLogged(QStringLiteral("DROP TABLE ") + v.name);   // bare: the one ObjectExists found
                        basMisc::EndStatus();
                    }
                    // Tested after the drop, so a name that was just freed goes on to be created,
                    // while an existing view is kept.
                    if (exists(v.name, basMisc::okView)) continue;
                    guard();
                    create(v);
                    basMisc::EndStatus();
                }
                // 10. the version
                if (!basGlobal::gServerProfile.modern() || basMisc::SuperUser()) {
                    // On a server with schemas, other users get this far when the steps above
                    // found nothing to do, and they leave the version alone. Step 4 has made sure
                    // that the row to update exists.
                    const auto path = catalogPath();
                    basMisc::ExecuteLogged(s.versionUpdate);
                }
            } catch (const Refused&) {
                // SuperuserChk has done the talking, so what is left is to end a status message
                // that may still be open.
                basMisc::EndStatus();
            }
        },
        [] { basMisc::EndStatus(); });
}

// Tests for a superuser with a message of its own and does not touch gAbort, unlike SuperuserChk.
// The check it starts is the same one that runs at logon, so it also replaces an outdated set.
void mnuAdvancedCreateAll_Click() {
    platform::trap(QStringLiteral("frmMain, mnuAdvancedCreateAll_Click"), [] {
        if (!basMisc::SuperUser()) {
            ui::MsgBox(QStringLiteral("Only Superusers can create Corvane Server Side Objects!"), ui::vbExclamation | ui::vbOKOnly,
                       QStringLiteral("Error"));
            return;
        }
        if (ui::MsgBox(QStringLiteral("You are about to create all missing Corvane Server Side Objects. Are you sure you want to continue?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        basMisc::BeginStatus(QStringLiteral("Creating missing Corvane Server Side Objects..."));
        Chk_HelperObjects();
        basMisc::EndStatus();
    });
}

void mnuAdvancedDropAll_Click() {
    platform::trap(QStringLiteral("frmMain, mnuAdvancedDropAll_Click"), [] {
        if (!basMisc::SuperUser()) {
            ui::MsgBox(QStringLiteral("Only Superusers can drop Corvane Server Side Objects!"), ui::vbExclamation | ui::vbOKOnly,
                       QStringLiteral("Error"));
            return;
        }
        // Three ways out: Yes includes the data tables, No drops just what can be created again,
        // and Cancel does nothing. The default is the second button, No, so pressing Enter keeps
        // the data.
        const ui::Answer a = ui::MsgBox(QStringLiteral("Do you want to drop the Revision Tracking Log, System Table and Description "
                                                       "Table as well (these may contain data which will be lost)."),
                                        ui::vbYesNoCancel | ui::vbQuestion | ui::vbDefaultButton2,
                                        QStringLiteral("Delete System Objects?"));
        // Losing data takes a second confirmation; declining it drops nothing at all, not even the
        // part that No would have dropped.
        if (a == ui::vbYes) {
            if (ui::MsgBox(QStringLiteral("This action cannot be undone. Are you sure you want to continue?"),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("Confirm Delete")) == ui::vbYes)
                Drop_HelperObjects(true);
        } else if (a == ui::vbNo) {
            Drop_HelperObjects(false);
        }
    });
}

} // namespace basSQL
