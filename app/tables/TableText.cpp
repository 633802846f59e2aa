#include "TableText.h"

namespace tables {

VersionParts SplitVersion(const QString& v) {
    VersionParts p;
    const QString compiled = QStringLiteral(", compiled by ");
    const qsizetype on = v.indexOf(QStringLiteral(" on "));
    const qsizetype by = v.indexOf(compiled);
    if (on < 0) {
        p.dbms = by < 0 ? v : v.left(by);
    } else {
        p.dbms = v.left(on);
        const qsizetype from = on + 4;
        p.platform = (by < from) ? v.mid(from) : v.mid(from, by - from);
    }
    if (by >= 0) p.compiler = v.mid(by + compiled.size());
    return p;
}

QString ColumnLengthText(const QString& type, long long length) {
    if (type == QLatin1String("numeric")) {
        if (length < 4) return {};   // declared without precision and scale
        const long long mod = length - 4;
        return QString::number((mod >> 16) & 0xffff) + QLatin1Char(',') + QString::number(mod & 0xffff);
    }
    return QString::number(length);
}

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
