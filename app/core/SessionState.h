#pragma once
// The logged-on state of the program, one per process: the connection, the server profile,
// who is logged on, revision tracking and the superuser answer. The program-wide names of
// basGlobal (gConnection, gDatasource, gTracking, ...) are references to its members, so that
// there is one place that holds them and one that forgets them.
#include "ServerProfile.h"
#include "platform/ado/Ado.h"
#include <QString>
#include <optional>

class Session {
public:
    static Session& instance() {
        static Session s;
        return s;
    }

    ado::Connection connection;
    QString datasource;
    QString username;
    QString password;
    QString connectString;        // "DSN=...;UID=...;PWD=..." with brace-quoted values
    ServerProfile profile;        // read once per logon
    bool tracking = false;
    float trackVer = 1.0f;
    std::optional<bool> superUser; // asked of the server once per logon

    // Closes the connection and forgets everything, as before the first logon.
    void reset() {
        if (connection.IsOpen()) connection.Close();
        *this = Session();
    }

private:
    Session() = default;
};
