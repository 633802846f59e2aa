#include "DelimitedLine.h"

namespace Plainor {

namespace {
const QString kDoubleQuote = QStringLiteral("\"");
const QString kTwoDoubleQuotes = QStringLiteral("\"\"");

bool needsEnclosing(const QString& value, const QString& delimiter) {
    for (QChar c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('"')) return true;
    return !delimiter.isEmpty() && value.contains(delimiter);
}
} // namespace

void appendValue(QString& line, const QString& value, const LineFormat& f) {
    if (!f.quote.isEmpty()) {
        line += f.quote;
        if (value.contains(f.quote)) line += QString(value).replace(f.quote, f.quote + f.quote);
        else line += value;
        line += f.quote;
    } else if (needsEnclosing(value, f.delimiter)) {
        line += kDoubleQuote;
        line += QString(value).replace(kDoubleQuote, kTwoDoubleQuotes);
        line += kDoubleQuote;
    } else {
        line += value;
    }
    line += f.delimiter;
}

void finishLine(QString& line, const LineFormat& f) {
    if (!f.trailing) line.chop(f.delimiter.size());
}

QString delimitedLine(const QStringList& values, const LineFormat& f) {
    QString line;
    for (const QString& v : values) appendValue(line, v, f);
    finishLine(line, f);
    return line;
}

} // namespace Plainor
