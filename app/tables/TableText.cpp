#include "TableText.h"

namespace tables {

ForeignKeyArgs ParseForeignKeyArgs(const QByteArray& args, int nargs, bool utf8) {
    ForeignKeyArgs out;
    if (nargs < 6) return out;
    QStringList e;
    for (const QByteArray& part : args.split('\0')) e << (utf8 ? QString::fromUtf8(part) : QString::fromLatin1(part));
    out.referencedTable = e.value(2);
    for (qsizetype k = 4; k < e.size(); k += 2) {
        if (e.at(k).isEmpty()) continue;
        out.localColumns << e.at(k);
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

bool IsUnreadable(const QString& name) {
    return name == QLatin1String("pg_log") || name == QLatin1String("pg_variable") || name == QLatin1String("pg_xactlock");
}

} // namespace tables
