#pragma once
// Small texts of the table browser that depend on nothing but their input: the column pairs
// of a foreign key's argument list, and which tables belong to the system. (The version split
// and the Length box are shared with the index browser: app/core/CatalogText.h.)
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tables {

struct ForeignKeyArgs {
    QString referencedTable;
    QStringList localColumns, foreignColumns;   // pair by pair
};
// The argument list of a referential-integrity trigger (name, table, referenced table, match
// type, then column pairs, each ended by a NUL byte). Fewer than 6 arguments give nothing.
ForeignKeyArgs ParseForeignKeyArgs(const QByteArray& args, int nargs, bool utf8);
// The numbered lines of a column box: "1) a" CR LF "2) b" CR LF.
QString NumberedLines(const QStringList& items);

// Tables the commands leave alone: names beginning "pg_" or "corvane_", exactly.
bool IsSystemTable(const QString& name);
// A table's node text on servers with schemas: the bare name where it reaches this table, else
// schema and name joined by a dot. A part is written as a quoted name where it is not a plain
// lower-case identifier, and a bare name holding a dot or a double quote is quoted too, so that
// no two tables share a text (a table s1.dup and a table named "s1.dup").
QString TableLabel(const QString& schema, const QString& name, bool qualified);
// The three tables no statement may read (View Data and the row count refuse them).
bool IsUnreadable(const QString& name);

} // namespace tables
