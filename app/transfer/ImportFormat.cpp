#include "ImportFormat.h"

namespace transfer {

namespace {
bool isBlank(QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t'); }

// One pass over a quoted record: its values, whether it ends inside an open quote, and
// whether a quoted value is followed by stray text.
struct QuotedScan {
    QStringList values;              // kept only when asked for
    qsizetype fields = 0;
    bool open = false, stray = false, allQuoted = true;
    qsizetype quotes = 0;            // the quote characters that open and close values
    bool lastEmptyBare = false;      // the last field is bare and blank (after a trailing delimiter)
};

QuotedScan scanQuoted(const QString& text, QChar q, QChar delimiter, bool keepValues) {
    QuotedScan s;
    const qsizetype n = text.size();
    qsizetype at = 0;
    for (;;) {
        // one field from `at`
        qsizetype start = at;
        while (start < n && isBlank(text.at(start)) && text.at(start) != delimiter) ++start;
        if (start < n && text.at(start) == q) {
            QString value;
            qsizetype i = start + 1;
            s.quotes += 1;
            bool closed = false;
            while (i < n) {
                const qsizetype next = text.indexOf(q, i);
                if (next < 0) {
                    if (keepValues) value += QStringView(text).mid(i);
                    i = n;
                    break;
                }
                if (keepValues) value += QStringView(text).mid(i, next - i);
                if (next + 1 < n && text.at(next + 1) == q) {  // a doubled quote: one of the value
                    if (keepValues) value += q;
                    i = next + 2;
                    continue;
                }
                i = next + 1;
                closed = true;
                break;
            }
            if (!closed) {
                s.open = true;
                if (keepValues) s.values << value;
                ++s.fields;
                return s;
            }
            s.quotes += 1;
            if (keepValues) s.values << value;
            ++s.fields;
            s.lastEmptyBare = false;
            while (i < n && isBlank(text.at(i)) && text.at(i) != delimiter) ++i;
            if (i >= n) return s;
            if (text.at(i) == delimiter) {
                at = i + 1;
                if (at >= n) {  // a delimiter at the very end: an empty last field
                    if (keepValues) s.values << QString();
                    ++s.fields;
                    s.lastEmptyBare = true;
                    return s;
                }
                continue;
            }
            if (text.at(i) == q) {  // the next value begins without a delimiter between
                at = i;
                continue;
            }
            s.stray = true;
            at = i;
            const qsizetype d = text.indexOf(delimiter, at);
            if (d < 0) return s;
            at = d + 1;
            continue;
        }
        // a bare field, taken as it stands
        const qsizetype d = text.indexOf(delimiter, at);
        const QStringView value = QStringView(text).mid(at, (d < 0 ? n : d) - at);
        const bool blank = std::all_of(value.begin(), value.end(), isBlank);
        if (!value.isEmpty()) s.allQuoted = false;
        if (keepValues) s.values << value.toString();
        ++s.fields;
        s.lastEmptyBare = blank;
        if (d < 0) return s;
        at = d + 1;
        if (at >= n) {
            if (keepValues) s.values << QString();
            ++s.fields;
            s.lastEmptyBare = true;
            return s;
        }
    }
}

// The fields of a quoted scan that count against the columns: a blank field after a
// trailing delimiter does not.
qsizetype fieldCount(const QuotedScan& s, int columns) {
    const qsizetype n = s.fields;
    return (n == columns + 1 && s.lastEmptyBare) ? columns : n;
}
} // namespace

RecordCheck CheckRecord(const QString& text, const ImportFormat& f, int columns) {
    RecordCheck c;
    if (f.quote) {
        const QuotedScan s = scanQuoted(text, *f.quote, f.delimiter, false);
        if (s.open) {
            c.state = RecordCheck::NeedMore;
            return c;
        }
        const qsizetype fields = fieldCount(s, columns);
        c.state = fields > columns ? RecordCheck::TooMany : fields == columns ? RecordCheck::Complete : RecordCheck::TooFew;
        if (s.allQuoted) {
            c.expected = 2 * qsizetype(columns);
            c.found = s.quotes;
        } else {
            c.countsFields = true;
            c.expected = columns;
            c.found = fields;
        }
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
    if (c.countsFields) return more ? QStringLiteral("Too many fields found.") : QStringLiteral("Too few fields found.");
    if (f.quote) return more ? QStringLiteral("Too many quote characters found.") : QStringLiteral("Too few quote characters found.");
    return more ? QStringLiteral("Too many delimiter characters found.") : QStringLiteral("Too few delimiter characters found.");
}

std::optional<QStringList> SplitRecord(const QString& text, const ImportFormat& f, int columns, QString* error) {
    QStringList values;
    if (f.quote) {
        QuotedScan s = scanQuoted(text, *f.quote, f.delimiter, true);
        if (s.stray) {
            if (error) *error = QStringLiteral("Text found outside the quote characters.");
            return std::nullopt;
        }
        values = std::move(s.values);
        values.resize(columns);
    } else {
        values.resize(columns);
        int field = 0;
        qsizetype at = 0;
        const qsizetype n = text.size();
        // What follows a trailing delimiter has no column: it is dropped.
        while (at <= n && field < columns) {
            const qsizetype next = text.indexOf(f.delimiter, at);
            const qsizetype end = next < 0 ? n : next;
            values[field] = text.mid(at, end - at);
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
