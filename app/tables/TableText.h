#pragma once
// Small texts of the table browser that depend on nothing but their input: the split of the
// server's version text, the column length shown, the column pairs of a foreign key's
// argument list, and which tables belong to the system.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tables {

struct VersionParts {
    QString dbms, platform, compiler;
};
// "PostgreSQL 7.1.3 on i686-pc-linux-gnu, compiled by GCC 2.96" into its three parts. A text
// without " on " is all DBMS; one without ", compiled by " has no compiler.
VersionParts SplitVersion(const QString& version);

// The Length box of a column: numeric's precision and scale as "10,2" (empty when declared
// without them), else the length as the catalogue gives it.
QString ColumnLengthText(const QString& type, long long length);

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
// The three tables no statement may read (View Data and the row count refuse them).
bool IsUnreadable(const QString& name);

} // namespace tables
