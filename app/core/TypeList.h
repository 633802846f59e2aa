#pragma once
// The data type names a column definition may use on the logged-on server, as the type map
// and the table designer offer them: every type that is not a table's row type, without the
// array types ("_" names) and, on servers with schemas, only those the search path reaches,
// without pseudo-types (trigger, void, record, ...), which no column can have.
#include <QString>
#include <QStringList>

namespace basMisc {

// The catalogue query for the server profile: the 7.x text, or its equivalent bound to
// pg_catalog on newer servers.
QString TypeListQuery();
// Runs TypeListQuery (logged as every statement is) and returns the names in the server's
// order, array types left out. The access layer's error is raised to the caller.
QStringList TypeNames();

} // namespace basMisc
