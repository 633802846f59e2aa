/*
 * Refills two cache tables in the connected database, one with the row count of each listed table
 * and one with the state of each listed sequence. Both refreshes follow the same path: read the
 * list of relations, delete the cache rows stamped today, then query each relation in turn and
 * insert one row for it. Rows stamped on earlier days stay, so the caches hold at most one refresh
 * per day. The menu commands put a question in front of the refreshes, and the field helpers turn
 * driver values into text that can be joined into SQL.
 */
#include "HelperCaches.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/ui/Dialogs.h"
#include <QDate>

namespace basSQL {

namespace {

// The driver gives oid as a signed 32-bit integer: its bits as unsigned.
QString oidText(const ado::Field& f) { return QString::number(quint32(f.Value().toLongLong())); }
// Going through a number means that just digits and a sign reach the SQL built by joining text; a
// value that does not convert becomes 0.
QString int64Text(const ado::Field& f) { return QString::number(f.Value().toLongLong()); }

// The relation as the statement names it: schema-qualified where there are schemas, so that
// every listed relation is reached whatever the search path holds.
QString relationName(const ado::Recordset& rs) {
    // Relies on the column order of both list queries: 0 is the oid, 1 the name and, on servers
    // with schemas, 2 the schema. A new column has to go after these.
    const QString name = basMisc::QuoteIdent(rs.Fields(1).Text());
    if (!basGlobal::gServerProfile.modern()) return name;
    return basMisc::QuoteIdent(rs.Fields(2).Text()) + QLatin1Char('.') + name;
}

// The day comes from the clock of the machine running the program, not from the server.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
} // namespace

// Each table gets a real count(*), so the run takes longer the larger the tables are. The status
// is ended at the close of the body and again in the trap's second function, for the way out when
// a statement fails.
void Update_TableCache() {
    ado::Recordset list, count;
    platform::trap(
        QStringLiteral("basSQL, Update_TableCache"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Updating Table Cache..."));
            const bool modern = basGlobal::gServerProfile.modern();
            // DISTINCT ON keeps one row per oid, so a table listed several times is counted and
            // inserted once. The joins exist to fetch the schema name, and being inner joins they
            // also leave out an oid that has no pg_class row.
            list = basMisc::OpenLogged(modern ? QStringLiteral("SELECT DISTINCT ON (t.table_oid) t.table_oid, t.table_name, n.nspname AS table_schema "
                                                "FROM corvane_tables t JOIN pg_class c ON c.oid = t.table_oid "
                                                "JOIN pg_namespace n ON n.oid = c.relnamespace")
                               : QStringLiteral("SELECT DISTINCT ON (table_oid) table_oid, table_name FROM corvane_tables"));
            const QString d = today();
            // Clearing today's rows first lets a second refresh on the same day replace the first
            // instead of adding to it.
            basMisc::ExecuteLogged(QStringLiteral("DELETE FROM corvane_table_cache WHERE table_timestamp >= '") + d +
                QStringLiteral(" 00:00:00' AND table_timestamp <= '") + d + QStringLiteral(" 23:59:59'"));
            for (; !list.EOF_(); list.MoveNext()) {
                const QString name = list.Fields(1).Text();
                // The comparison is on the bare name and happens before the count, so a relation
                // with one of these names is skipped in whichever schema it lies.
                if (name == QLatin1String("pg_log") || name == QLatin1String("pg_variable") || name == QLatin1String("pg_xactlock"))
                    continue;
                // An aggregate without GROUP BY returns exactly one row, even for an empty table,
                // so the field is read without testing for the end.
                count = basMisc::OpenLogged(QStringLiteral("SELECT count(*) AS rows FROM ") + relationName(list));
                const QString rows = int64Text(count.Fields(0));
                count.Close();
                // No timestamp is named, so the column takes its default. The oid is written
                // unsigned: a driver value of -1294967296 goes in as 3000000000.
                basMisc::ExecuteLogged(QStringLiteral("INSERT INTO corvane_table_cache(table_oid, table_rows) VALUES(") + oidText(list.Fields(0)) +
                    QStringLiteral(", ") + rows + QStringLiteral(")"));
            }
            list.Close();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// Works like Update_TableCache, but reads each sequence's state and parameters instead of counting
// rows.
void Update_SequenceCache() {
    ado::Recordset list, seq;
    platform::trap(
        QStringLiteral("basSQL, Update_SequenceCache"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Updating Sequence Cache..."));
            const bool modern = basGlobal::gServerProfile.modern();
            list = basMisc::OpenLogged(modern ? QStringLiteral("SELECT s.sequence_oid, s.sequence_name, n.nspname AS sequence_schema FROM corvane_sequences s "
                                                "JOIN pg_class c ON c.oid = s.sequence_oid JOIN pg_namespace n ON n.oid = c.relnamespace")
                               : QStringLiteral("SELECT sequence_oid, sequence_name FROM corvane_sequences"));
            const QString d = today();
            basMisc::ExecuteLogged(QStringLiteral("DELETE FROM corvane_seq_cache WHERE sequence_timestamp >= '") + d +
                QStringLiteral(" 00:00:00' AND sequence_timestamp <= '") + d + QStringLiteral(" 23:59:59'"));
            for (; !list.EOF_(); list.MoveNext()) {
                const QString oid = oidText(list.Fields(0));
                // from 10 on a sequence's own row holds only its state; the parameters
                // live in pg_sequence
                seq = basMisc::OpenLogged(basGlobal::gServerProfile.hasPgSequence() ? QStringLiteral("SELECT q.last_value, s.seqincrement AS increment_by, s.seqmax AS max_value, "
                                                   "s.seqmin AS min_value, s.seqcache AS cache_value, s.seqcycle AS is_cycled FROM ") +
                                        relationName(list) + QStringLiteral(" q, pg_catalog.pg_sequence s WHERE s.seqrelid OPERATOR(pg_catalog.=) ") + oid + QStringLiteral("::pg_catalog.oid")
                                  : QStringLiteral("SELECT * FROM ") + relationName(list));
                // Both forms of the query yield the same column names, the first through its
                // aliases, so the fields are read by name from here on. A further field needs an
                // alias there too.
                const QVariant cyc = seq.Fields(QStringLiteral("is_cycled")).Value();
                const QString cycText = seq.Fields(QStringLiteral("is_cycled")).Text();
                // The flag may arrive as a boolean or as text. True, "1", "t" and "TRUE" count as
                // cycled; "f", "0" and an empty text do not.
                const bool cycled = (cyc.typeId() == QMetaType::Bool && cyc.toBool()) || cycText == QLatin1String("1") ||
                                    cycText.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 ||
                                    cycText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                // The order must match the column list of the insert below. The values are 64-bit
                // because a sequence's maximum can be 9223372036854775807.
                const QString values = oid + QStringLiteral(", ") + int64Text(seq.Fields(QStringLiteral("last_value"))) +
                                       QStringLiteral(", ") + int64Text(seq.Fields(QStringLiteral("increment_by"))) +
                                       QStringLiteral(", ") + int64Text(seq.Fields(QStringLiteral("max_value"))) +
                                       QStringLiteral(", ") + int64Text(seq.Fields(QStringLiteral("min_value"))) +
                                       QStringLiteral(", ") + int64Text(seq.Fields(QStringLiteral("cache_value"))) +
                                       QStringLiteral(", '") + (cycled ? QStringLiteral("Yes") : QStringLiteral("No")) +
                                       QStringLiteral("'");
                seq.Close();
                basMisc::ExecuteLogged(QStringLiteral("INSERT INTO corvane_seq_cache(sequence_oid, sequence_last_value, sequence_increment_by, "
                                   "sequence_max_value, sequence_min_value, sequence_cache_value, sequence_is_cycled) VALUES(") +
                    values + QStringLiteral(")"));
            }
            list.Close();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// An answer other than Yes leaves the cache as it is.
void mnuAdvancedTable_Click() {
    platform::trap(QStringLiteral("frmMain, mnuAdvancedTable_Click"), [] {
        if (ui::MsgBox(QStringLiteral("You are about to refresh the Table Cache. Are you sure you wish to continue?"),
                       ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
            Update_TableCache();
    });
}

void mnuAdvancedSequence_Click() {
    platform::trap(QStringLiteral("frmMain, mnuAdvancedSequence_Click"), [] {
        if (ui::MsgBox(QStringLiteral("You are about to refresh the Sequence Cache. Are you sure you wish to continue?"),
                       ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
            Update_SequenceCache();
    });
}

} // namespace basSQL
