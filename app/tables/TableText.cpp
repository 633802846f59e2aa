/*
 * Stateless text helpers: one unpacks a trigger's packed arguments into matching column lists, the
 * others number items, test table names and build tree labels.
 */
#include "TableText.h"
#include "SqlText.h"
#include <QRegularExpression>

namespace tables {

ForeignKeyArgs ParseForeignKeyArgs(const QByteArray& args, int nargs, bool utf8) {
    ForeignKeyArgs out;
    if (nargs < 6) return out;
    QStringList e;
    for (const QByteArray& part : args.split('\0')) e << (utf8 ? QString::fromUtf8(part) : QString::fromLatin1(part));
    out.referencedTable = e.value(2);
    // Pairs start at index 4. Six arguments "fk", "a", "b", "FULL", "x", "id" split into seven
    // parts because of the closing NUL; k = 4 gives x and id, and the empty part at k = 6 is
    // skipped.
    for (qsizetype k = 4; k < e.size(); k += 2) {
        if (e.at(k).isEmpty()) continue;
        out.localColumns << e.at(k);
        // value() yields an empty string past the end, so both lists keep the same length.
        out.foreignColumns << e.value(k + 1);
    }
    return out;
}

QString NumberedLines(const QStringList& items) {
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i)
        out += QString::number(i + 1) + QStringLiteral(") ") + items.at(i) + QStringLiteral("\r\n");
    return out;
}

bool IsSystemTable(const QString& name) {
    return name.startsWith(QLatin1String("pg_")) || name.startsWith(QLatin1String("corvane_"));
}

QString TableLabel(const QString& schema, const QString& name, bool qualified) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_$]*$"));
    auto part = [](const QString& p) { return plain.match(p).hasMatch() ? p : basMisc::QuoteIdent(p); };
    if (qualified) return part(schema) + QLatin1Char('.') + part(name);
    return name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('"')) ? basMisc::QuoteIdent(name) : name;
}

bool IsUnreadable(const QString& name) {
    return name == QLatin1String("pg_log") || name == QLatin1String("pg_variable") || name == QLatin1String("pg_xactlock");
}

} // namespace tables
