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
    if (f.quote) {
        int field = -1;
        bool inQuotes = false;
        for (QChar ch : text) {
            if (ch == *f.quote) {
                inQuotes = !inQuotes;
                if (inQuotes) ++field;
            } else if (inQuotes) {
                if (field < columns) values[field] += ch;
            } else if (!isFiller(ch, f)) {
                if (error) *error = QStringLiteral("Text found outside the quote characters.");
                return std::nullopt;
            }
        }
    } else {
        int field = 0;
        for (QChar ch : text) {
            if (ch == f.delimiter) {
                ++field;
            } else if (field < columns) {
                values[field] += ch;
            } else if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t')) {
                if (error) *error = QStringLiteral("Text found after the trailing delimiter.");
                return std::nullopt;
            }
        }
    }
    if (f.valueMarkTo)
        for (QString& v : values) v.replace(f.valueMark, *f.valueMarkTo);
    return values;
}

} // namespace transfer
