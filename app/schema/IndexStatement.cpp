/*
 * Turns the index editor's inputs into a CREATE INDEX statement, after checks that can refuse
 * them. IndexMethods supplies the access methods to offer, IndexRefusal returns the first
 * objection as a message, and CreateIndexStatement joins the text. The statement builder checks
 * nothing itself, so IndexRefusal has to be asked first and must have returned an empty string.
 */
#include "IndexStatement.h"
#include "SqlText.h"

namespace schema {

QStringList IndexMethods(bool modernServer) {
    return {QStringLiteral("btree"), QStringLiteral("hash"), modernServer ? QStringLiteral("gist") : QStringLiteral("rtree")};
}

// Missing inputs are reported before conflicts between them, so the later tests can count on a
// name, a table and at least one column.
QString IndexRefusal(const IndexDefinition& d) {
    if (d.name.isEmpty()) return QStringLiteral("You must enter a name for the index!");
    if (d.table.isEmpty()) return QStringLiteral("You must select a table to index!");
    if (d.columns.isEmpty()) return QStringLiteral("You must select at least one column to index!");
    // gist takes several columns; hash and rtree take one
    if (d.columns.size() > 1 && d.method == QLatin1String("hash")) return QStringLiteral("You can include only one column in a hash index!");
    if (d.columns.size() > 1 && d.method == QLatin1String("rtree")) return QStringLiteral("You can include only one column in a rtree index!");
    // This test comes last, so a unique hash index over two columns is refused for its columns
    // first.
    if (d.method != QLatin1String("btree") && d.unique) return QStringLiteral("Only btree indexes may be unique!");
    return {};
}

QString CreateIndexStatement(const IndexDefinition& d, bool preview) {
    QStringList columns;
    for (const QString& c : d.columns) columns << basMisc::QuoteIdent(c);
    // Only this separator differs between preview and sent statement, so the two cannot drift
    // apart in content.
    const QString lineBreak = preview ? QStringLiteral("\r\n  ") : QStringLiteral(" ");
    return QStringLiteral("CREATE ") + (d.unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
           basMisc::QuoteIdent(d.name) + lineBreak + QStringLiteral("ON ") + basMisc::QuoteIdent(d.table) + lineBreak +
           QStringLiteral("USING ") + d.method + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace schema
