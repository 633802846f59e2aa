/*
 * Turns values into one escaped line of UTF-8 bytes. The line must start empty; appendValue is
 * then called for each value in column order and finishLine once at the end, as delimitedLine does
 * for a whole list.
 */
#include "DelimitedLine.h"

namespace Plainor {

namespace {
bool needsEnclosing(QByteArrayView value, QByteArrayView delimiter) {
    for (const char c : value)
        if (c == '\r' || c == '\n' || c == '"') return true;
    // An empty delimiter would count as found in every value, so it is ruled out first.
    return !delimiter.isEmpty() && value.contains(delimiter);
}

// The value with every `quote` in it doubled.
void appendDoubled(QByteArray& line, QByteArrayView value, QByteArrayView quote) {
    qsizetype from = 0;
    // Needs a non-empty quote, or it would never advance. With ' as quote, O'Brien is copied as
    // O', then ', then Brien.
    for (qsizetype at; (at = value.indexOf(quote, from)) >= 0; from = at + quote.size()) {
        line.append(value.sliced(from, at + quote.size() - from));
        line.append(quote);
    }
    line.append(value.sliced(from));
}
} // namespace

void appendValue(QByteArray& line, QByteArrayView value, const LineFormat& f) {
    if (!f.quote.isEmpty()) {
        line.append(f.quote);
        appendDoubled(line, value, f.quote);
        line.append(f.quote);
    } else if (needsEnclosing(value, f.delimiter)) {
        line.append('"');
        appendDoubled(line, value, "\"");
        line.append('"');
    } else {
        line.append(value);
    }
    line.append(f.delimiter);
}

void finishLine(QByteArray& line, const LineFormat& f) {
    // Counts bytes, not characters: the delimiter é takes off two.
    if (!f.trailing) line.chop(f.delimiter.size());
}

QString delimitedLine(const QStringList& values, const LineFormat& f) {
    QByteArray line;
    for (const QString& v : values) appendValue(line, v.toUtf8(), f);
    finishLine(line, f);
    return QString::fromUtf8(line);
}

} // namespace Plainor
