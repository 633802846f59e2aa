#include "ImportFormat.h"

namespace transfer {

RecordCheck CheckRecord(const QString& text, const ImportFormat& f, int columns) {
    RecordCheck c;
    if (f.quote) {
        c.expected = 2 * qsizetype(columns);
        c.found = text.count(*f.quote);
        if (c.found > c.expected) c.state = RecordCheck::TooMany;
        else if (c.found == c.expected) c.state = RecordCheck::Complete;
        else if (c.found % 2 == 1) c.state = RecordCheck::NeedMore;  // a value goes on in the next line
        else c.state = RecordCheck::TooFew;
        return c;
    }
    c.expected = f.trailingDelimiter ? columns : columns - 1;
    c.found = text.count(f.delimiter);
    c.state = c.found > c.expected ? RecordCheck::TooMany
            : c.found == c.expected ? RecordCheck::Complete
                                    : RecordCheck::TooFew;
    return c;
}

QString CheckMessage(const RecordCheck& c, const ImportFormat& f) {
    const bool more = c.state == RecordCheck::TooMany;
    if (f.quote) return more ? QStringLiteral("Too many quote characters found.") : QStringLiteral("Too few quote characters found.");
    return more ? QStringLiteral("Too many delimiter characters found.") : QStringLiteral("Too few delimiter characters found.");
}

namespace {
bool isFiller(QChar ch, const ImportFormat& f) {
    return ch == f.delimiter || ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') ||
           ch == QLatin1Char('\n');
}
} // namespace

std::optional<QStringList> SplitRecord(const QString& text, const ImportFormat& f, int columns, QString* error) {
    QStringList values(columns);
    // Values are taken as whole runs of the text rather than character by character.
    if (f.quote) {
        const QChar q = *f.quote;
        int field = -1;
        qsizetype at = 0;
        const qsizetype n = text.size();
        while (at < n) {
            const qsizetype open = text.indexOf(q, at);
            for (qsizetype i = at; i < (open < 0 ? n : open); ++i) {
                if (!isFiller(text.at(i), f)) {
                    if (error) *error = QStringLiteral("Text found outside the quote characters.");
                    return std::nullopt;
                }
            }
            if (open < 0) break;
            const qsizetype close = text.indexOf(q, open + 1);  // complete records close every quote
            ++field;
            if (field < columns) values[field] = text.mid(open + 1, (close < 0 ? n : close) - open - 1);
            at = close < 0 ? n : close + 1;
        }
    } else {
        int field = 0;
        qsizetype at = 0;
        const qsizetype n = text.size();
        while (at <= n) {
            const qsizetype next = text.indexOf(f.delimiter, at);
            const qsizetype end = next < 0 ? n : next;
            if (field < columns) {
                values[field] = text.mid(at, end - at);
            } else {
                for (qsizetype i = at; i < end; ++i) {
                    if (text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char('\t')) {
                        if (error) *error = QStringLiteral("Text found after the trailing delimiter.");
                        return std::nullopt;
                    }
                }
            }
            if (next < 0) break;
            ++field;
            at = next + 1;
        }
    }
    if (f.valueMarkTo)
        for (QString& v : values) v.replace(f.valueMark, *f.valueMarkTo);
    return values;
}

} // namespace transfer
