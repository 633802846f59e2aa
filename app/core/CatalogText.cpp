/*
 * Takes apart two texts of the catalogue by calculation alone, with no queries and no shared
 * state: the version line by its separators, a numeric column's modifier by its bits.
 */
#include "CatalogText.h"

namespace basMisc {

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
        // A missing compiler part makes by -1, which also lands in the first case and takes the
        // rest of the text.
        p.platform = (by < from) ? v.mid(from) : v.mid(from, by - from);
    }
    if (by >= 0 && (on < 0 || by > on)) p.compiler = v.mid(by + compiled.size());
    return p;
}

QString ColumnLengthText(const QString& type, long long length) {
    if (type != QLatin1String("numeric")) return QString::number(length);
    if (length < 4) return {};   // declared without precision and scale
    const long long mod = length - 4;
    const long long precision = (mod >> 16) & 0xffff;
    // Flipping bit 10 and subtracting it extends the sign: 0x7fe becomes 1022 - 1024 = -2, while 2
    // stays 2.
    const long long scale = ((mod & 0x7ff) ^ 0x400) - 0x400;
    return QString::number(precision) + QLatin1Char(',') + QString::number(scale);
}

} // namespace basMisc
