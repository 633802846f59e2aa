/*
 * Builds the profile of a newly opened connection: the version text is fetched and parsed, the OID
 * limit follows from the major number, and the string setting is read from the connection. The
 * hook runs last, so its changes override everything read before.
 */
#include "ServerProfile.h"
#include "Statements.h"
#include "basGlobal.h"
#include <QRegularExpression>

bool ServerProfile::parseVersion(const QString& text, int& major, int& minor) {
    static const QRegularExpression re(QStringLiteral("PostgreSQL\\s+(\\d+)(?:\\.(\\d+))?"));
    const auto m = re.match(text);
    // Without a match both numbers stay as they were: read() then keeps 0 and 0, so the server
    // counts as 7.x and gets 18655.
    if (!m.hasMatch()) return false;
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    return true;
}

namespace {
std::function<void(ServerProfile&)>& readHook() {
    static std::function<void(ServerProfile&)> hook;
    return hook;
}
} // namespace

void ServerProfile::setReadHook(std::function<void(ServerProfile&)> hook) { readHook() = std::move(hook); }

ServerProfile ServerProfile::read(ado::Connection& c) {
    ServerProfile p;
    // Unlogged: the logon's own read; the version check after logon logs the query it sends.
    ado::Recordset rs = basMisc::OpenUnlogged(c, QStringLiteral("SELECT version()"));
    if (!rs.EOF_()) p.versionText = rs.Fields(0).Text();
    rs.Close();
    parseVersion(p.versionText, p.major, p.minor);
    p.lastSystemOid = p.major >= 8 ? 16383 : 18655;
    p.refreshStrings(c);
    if (readHook()) readHook()(p);
    return p;
}

void ServerProfile::refreshStrings(ado::Connection& c) {
    c.RefreshSettings();
    standardConformingStrings = c.StandardConformingStrings();
}

quint32 LAST_SYSTEM_OID() { return basGlobal::gServerProfile.lastSystemOid; }
