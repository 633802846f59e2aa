#pragma once
// What the program needs to know of the server it is logged on to, read once per logon. The
// statements written for 7.x catalogues go to 7.x servers; newer servers get equivalents
// with the same names and columns. Everything that differs is decided from this one place.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace ado { class Connection; }

struct ServerProfile {
    QString versionText;             // version() as the server gives it
    int major = 0, minor = 0;        // 7.1 -> 7, 1; 15.4 -> 15, 4
    bool standardConformingStrings = true;
    quint32 lastSystemOid = 16383;   // objects at or below it are built into the server

    // Catalogues after 7.x: schemas, pg_constraint, pg_sequence, roles.
    bool modern() const { return major >= 8; }
    bool atLeast(int maj, int min = 0) const { return major > maj || (major == maj && minor >= min); }

    // Catalogue paths by the release that brought them; servers from 8 on differ among
    // themselves too. Before 10 a sequence's own row holds its parameters.
    bool hasIdentifyObject() const { return atLeast(9, 3); }   // pg_identify_object()
    bool hasToRegclass() const { return atLeast(9, 4); }       // to_regclass(): NULL for a missing name
    bool hasPgSequence() const { return atLeast(10); }         // pg_sequence

    // Parses "PostgreSQL 7.1.3 on i686..." or "PostgreSQL 15.4 (Debian ...)".
    static bool parseVersion(const QString& text, int& major, int& minor);
    // Asks the server; raises the access layer's error when it cannot.
    static ServerProfile read(ado::Connection& c);
    // After a statement of the user's: SET or set_config may have changed how literals read.
    void refreshStrings(ado::Connection& c);

    // Tests stand in for servers this build cannot run: the hook adjusts each profile read.
    static void setReadHook(std::function<void(ServerProfile&)> hook);
};

// `LAST_SYSTEM_OID` of the logged-on server.
quint32 LAST_SYSTEM_OID();
