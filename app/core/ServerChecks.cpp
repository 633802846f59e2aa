#include "ServerChecks.h"
#include "SqlText.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/ui/Dialogs.h"
#include "Statements.h"

namespace basMisc {

namespace {
// Leading blanks, then digits with at most one full stop; the locale plays no part.
double leadingNumber(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    QString digits;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) digits += c;
        else if (c == QLatin1Char('.') && !point) { point = true; digits += c; }
        else break;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}
} // namespace

double ReleaseNumber(const QString& versionText) { return leadingNumber(versionText.mid(10, 14)); }

int Chk_ServerVersion() {
    int result = 0;
    try {
        const QString sql = QStringLiteral("SELECT version()");
        ado::Recordset rs = basMisc::OpenLogged(sql, ado::adOpenForwardOnly);
        QString version;
        bool have = false;
        if (!rs.EOF_()) {
            const ado::Field f = rs.Fields(QStringLiteral("version"));
            have = !f.IsNull();
            version = f.Text();
        }
        LogLine(QStringLiteral("Database: ") + version);
        rs.Close();
        if (!have || version.isEmpty() || ReleaseNumber(version) < 7) result = 1;
    } catch (const platform::Error&) {
        // an unreadable version counts as too old: the caller forces a new logon
        result = 1;
    }
    return result;
}

void Chk_DriverOptions() {
    QString readOnly, protocol;
    const bool ok = platform::trap(QStringLiteral("basMisc, Chk_DriverOptions"), [&] {
        // psqlODBC writes its keys in mixed case (ReadOnly, Protocol): look them up by key
        readOnly = basGlobal::gConnection.ConnectionValue(QStringLiteral("READONLY"));
        protocol = basGlobal::gConnection.ConnectionValue(QStringLiteral("PROTOCOL"));
    });
    if (!ok) return;
    for (const QString& w : DriverOptionWarnings(readOnly, protocol))
        ui::MsgBox(w, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Warning"));
}

QStringList DriverOptionWarnings(const QString& readOnly, const QString& protocol) {
    QStringList out;
    if (readOnly != QLatin1String("0"))
        out << QStringLiteral("This datasource is currently Read Only. Any attempts to modify the database will fail.");
    // Current drivers speak only a later protocol (they report 7.4 whatever the datasource
    // says); those are at least as capable as 6.4, so only an older or missing setting is due.
    bool num = false;
    const double p = protocol.section(QLatin1Char('-'), 0, 0).toDouble(&num);
    if (!(num && p >= 6.4 - 1e-9))
        out << QStringLiteral("This datasource is not configured to use the PostgreSQL v6.4 communications protocol. "
                              "Performance and functionality may be impaired.");
    return out;
}

bool SuperUser() {
    std::optional<bool>& answer = Session::instance().superUser;
    if (answer) return *answer;
    bool result = false;
    platform::trap(QStringLiteral("basMisc, SuperUser"), [&] {
        const QString sql = QStringLiteral("SELECT usesuper FROM pg_user WHERE usename = ") + QuoteLiteral(basGlobal::gUsername);
        ado::Recordset rs = OpenLogged(sql);
        if (rs.EOF_()) {
            rs.Close();
            throw platform::Error(platform::err::NoCurrentRecord,
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                 "Requested operation requires a current record."),
                                  QStringLiteral("ADODB.Field"));
        }
        const ado::Field f = rs.Fields(QStringLiteral("usesuper"));
        const QVariant v = f.Value();
        result = (v.typeId() == QMetaType::Bool && v.toBool()) || f.Text() == QLatin1String("1");
        rs.Close();
        answer = result;
    });
    return result;
}

void ResetSuperUser() { Session::instance().superUser.reset(); }

} // namespace basMisc
