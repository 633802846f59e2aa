/*
 * Formats an index column's length and splits a server version text, using nothing but the
 * arguments.
 */
#include "IndexText.h"

namespace schema {

QString IndexColumnLength(const QString& type, long long length) {
    if (type != QLatin1String("numeric")) return QString::number(length);
    if (length < 4) return {};
    // For numeric(5,-2) the length is 329730 and mod 329726. The upper half gives precision 5; the
    // low 11 bits are 2046, and (2046 ^ 1024) - 1024 = -2. The xor and subtraction extend the sign
    // of bit 10, so a scale of 2 stays 2.
    const long long mod = length - 4;
    const long long precision = (mod >> 16) & 0xffff;
    const long long scale = ((mod & 0x7ff) ^ 0x400) - 0x400;
    return QString::number(precision) + QLatin1Char(',') + QString::number(scale);
}

IndexVersionParts SplitIndexVersion(const QString& v) {
    IndexVersionParts p;
    const QString on = QStringLiteral(" on ");
    const QString compiled = QStringLiteral(", compiled by ");
    const qsizetype at = v.indexOf(on);
    const qsizetype by = v.indexOf(compiled);
    if (at < 0) {
        p.dbms = v;
        return p;
    }
    p.dbms = v.left(at);
    const qsizetype from = at + on.size();
    // One test covers both a missing ", compiled by ", where by is -1, and one that stands before
    // the platform. Otherwise by - from is the platform's length: with " on " at 15, from is 19,
    // and a compiler mark at 38 leaves 19 characters.
    if (by < from) {
        p.platform = v.mid(from);
    } else {
        p.platform = v.mid(from, by - from);
        p.compiler = v.mid(by + compiled.size());
    }
    return p;
}

} // namespace schema
