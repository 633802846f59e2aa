#include "SqlHelpers.h"
#include "RevisionText.h"
#include "SqlText.h"
#include "Status.h"
#include "Statements.h"
#include "basGlobal.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"

namespace basMisc {

bool LogQuerySkips(const QString& statement) {
    // the statement as it is: no leading blanks skipped
    const QString head = statement.left(6).toUpper();
    for (const char* w : {"VACUUM", "SELECT", "UPDATE", "INSERT", "DELETE"})
        if (head == QLatin1String(w)) return true;
    return false;
}

void LogQuery(const QString& statement) {
    if (!basGlobal::gTracking) return;
    if (LogQuerySkips(statement)) return;
    platform::trap(QStringLiteral("basMisc, LogQuery"), [&] {
        // kept exactly as it ran (an upgrade script replays it); only a password's literal
        // becomes its verifier
        const QString text = RevisionLogText(statement);
        const QString version = QuoteLiteral(QString::number(double(basGlobal::gTrackVer), 'g', 7));
        if (!basGlobal::gServerProfile.modern()) {
            // Unlogged: the revision log's own insert would log the statement a second time.
            ExecuteUnlogged(QStringLiteral("INSERT INTO corvane_rev_log(username, version, query) VALUES (") +
                            QuoteLiteral(basGlobal::gUsername) + QStringLiteral(", ") + version +
                            QStringLiteral(", ") + QuoteLiteral(text) + QStringLiteral(")"));
            return;
        }
        // A replay reads the text with the string setting of its own session: a statement whose
        // backslashes mean something else there would replay as another statement.
        if (!ReadsAlikeUnderBothStringSettings(text)) {
            LogLine(QStringLiteral("Not recorded in the revision log (its backslashes read differently with "
                                   "standard_conforming_strings on and off): ") + text);
            ui::MsgBox(QStringLiteral("This statement was not recorded in the revision log: its backslashes read differently "
                                      "depending on standard_conforming_strings, so an upgrade script could not replay it as it "
                                      "ran. Write such literals as E'...' to have them recorded."),
                       ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Revision Tracking"));
            return;
        }
        // the server stamps the time and the session's user itself
        // Unlogged: the revision log's own insert would log the statement a second time.
        ExecuteUnlogged(QStringLiteral("INSERT INTO corvane_rev_log(version, query) VALUES (") + version +
                        QStringLiteral(", ") + QuoteLiteral(text) + QStringLiteral(")"));
    });
}

QString ObjectExistsQuery(const QString& name, int kind) {
    const QString lit = QuoteLiteral(name);
    if (basGlobal::gServerProfile.modern()) {
        // A bare name reaches the first object of that name on the search path; that one's
        // identifier is the answer, not that of a namesake in some other schema.
        switch (kind) {
        case okTable:
            return QStringLiteral("SELECT c.oid FROM pg_class c WHERE c.relkind IN ('r', 'p') AND c.relname = ") + lit +
                   QStringLiteral(" AND pg_table_is_visible(c.oid)");
        case okIndex:
            return QStringLiteral("SELECT c.oid FROM pg_class c WHERE c.relkind IN ('i', 'I') AND c.relname = ") + lit +
                   QStringLiteral(" AND pg_table_is_visible(c.oid)");
        case okSequence:
            return QStringLiteral("SELECT c.oid FROM pg_class c WHERE c.relkind = 'S' AND c.relname = ") + lit +
                   QStringLiteral(" AND pg_table_is_visible(c.oid)");
        case okFunction:
            return QStringLiteral("SELECT p.oid FROM pg_proc p WHERE p.proname = ") + lit +
                   QStringLiteral(" AND pg_function_is_visible(p.oid)");
        case okTrigger:
            return QStringLiteral("SELECT t.oid FROM pg_trigger t WHERE t.tgname = ") + lit +
                   QStringLiteral(" AND pg_table_is_visible(t.tgrelid)");
        case okView:
            return QStringLiteral("SELECT c.oid FROM pg_class c WHERE c.relkind = 'v' AND c.relname = ") + lit +
                   QStringLiteral(" AND pg_table_is_visible(c.oid)");
        case okLanguage:
            return QStringLiteral("SELECT oid FROM pg_language WHERE lanname = ") + lit;
        default:
            return {};
        }
    }
    switch (kind) {
    case okTable:
        return QStringLiteral("SELECT c.oid FROM pg_class c, pg_tables t WHERE c.relname = t.tablename AND c.relname = ") + lit;
    case okIndex:
        return QStringLiteral("SELECT oid FROM pg_class WHERE relkind = 'i' AND relname = ") + lit;
    case okSequence:
        return QStringLiteral("SELECT oid FROM pg_class WHERE relkind = 'S' AND relname = ") + lit;
    case okFunction:
        return QStringLiteral("SELECT oid FROM pg_proc WHERE proname = ") + lit;
    case okTrigger:
        return QStringLiteral("SELECT oid FROM pg_trigger WHERE tgname = ") + lit;
    case okView:
        return QStringLiteral("SELECT c.oid FROM pg_class c, pg_views v WHERE c.relname = v.viewname AND c.relname = ") + lit;
    case okLanguage:
        return QStringLiteral("SELECT oid FROM pg_language WHERE lanname = ") + lit;
    default:
        return {};
    }
}

quint32 ObjectExists(const QString& name, int kind) {
    const QString sql = ObjectExistsQuery(name, kind);
    if (sql.isEmpty()) return 0;
    quint32 result = 0;
    ado::Recordset rs;
    platform::trap(
        QStringLiteral("basMisc, ObjectExists"),
        [&] {
            rs = OpenLogged(sql, ado::adOpenUnspecified, ado::adLockUnspecified);
            // the driver gives oid as a signed integer: take its 32 bits as unsigned
            if (!rs.EOF_()) result = quint32(rs.Fields(0).Value().toLongLong());
            rs.Close();
        },
        [&] {
            result = 0;
            try {
                if (rs.IsOpen()) rs.Close();
            } catch (const platform::Error&) {
            }
        });
    return result;
}

int CountChar(const QString& text, int code) {
    // codes are those of the Latin-1 page, which the program's texts come in
    return int(text.count(QChar(code)));
}

int MoveRS(ado::Recordset rs, int n) {
    if (n < 1 || !rs) return 0;
    int result = 0;
    platform::trap(QStringLiteral("basMisc, MoveRS"), [&] {
        int moves = 0;
        for (int i = 0; i < n; ++i) {
            if (rs.EOF_()) break;
            rs.MoveNext();
            ++moves;
        }
        result = moves + 1;
    });
    return result;
}

int StartURL(const QString& target) {
    int result = 0;
    platform::trap(QStringLiteral("basMisc, StartURL"), [&] {
        result = int(shell::Open(target));
    });
    return result;
}

} // namespace basMisc
