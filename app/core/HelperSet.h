#pragma once
// The helper set as data: every table, function and view the program keeps in each database
// it administers, with the statements that create it, for the server of the session.
#include "ServerProfile.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace basSQL {

// The helper version recorded in row 1 of corvane_param.
constexpr int HelperVersion = 3;

struct HelperObject {
    QString name;
    int kind = 0;             // the ObjectExists kind: table, function or view
    QString status;           // the status text of its creation block
    QStringList statements;   // creating statements in order, grants included
};

struct HelperSet {
    HelperObject desc, param, revLog, seqCache, tableCache;
    QList<HelperObject> functions;   // in creation order
    QList<HelperObject> views;       // in creation order
    QStringList rowInserts;          // rows 1, 2 and 3 of corvane_param, with their defaults
    QString versionUpdate;           // sets row 1 to the helper version
    // Servers with column rights: the revision log's rights and stamps (only the server names
    // a row's user and time), and the guard of the comments (one per object, set only by a role
    // that may comment the object). Part of creating those tables, and run again by the check
    // on sets made before them.
    QStringList revLogRights;
    QStringList descGuard;
    QString descGuardQuery;          // a row when the guard is in place
    // The drop, in an order the server accepts; the flag marks statements sent only when
    // the data tables go as well.
    QList<QPair<QString, bool>> drop;
    // Every name of the set and of its legacy tables.
    QStringList tableNames() const;
    QStringList functionNames() const;
    QStringList viewNames() const;
};

// The title word of a helper view, used in its status texts ("Tables" for corvane_tables).
QString ViewTitle(const QString& viewName);

// The set for a server: the 7.x texts or their modern equivalents, LAST_SYSTEM_OID written in.
// Given the schema the set lives in (servers with schemas), every statement names the set's
// objects in it and the functions run with only pg_catalog on their path, so that the set can
// be created with only pg_catalog on the session's path and binds to nothing but built-ins.
HelperSet helperSet(const ServerProfile& profile, const QString& schema = QString());

} // namespace basSQL
