#pragma once
// How a delimited or quoted text file is cut into records and fields, and the checks that
// refuse a record rather than import it wrongly. Pure functions over decoded text, so the
// import run and the tests share them.
#include <QString>
#include <QStringList>
#include <optional>

namespace transfer {

struct ImportFormat {
    QChar delimiter = QLatin1Char(',');
    std::optional<QChar> quote = QChar(QLatin1Char('\''));  // none: fields are cut at delimiters
    bool trailingDelimiter = true;   // used only without quoting
    QChar valueMark = QChar(0xFD);   // the Pick value mark as the decoded text holds it
    std::optional<QString> valueMarkTo;  // none: value marks stay
};

// Whether the record text read so far is a whole record.
struct RecordCheck {
    enum State { Complete, NeedMore, TooMany, TooFew } state = Complete;
    qsizetype expected = 0, found = 0;   // quote or delimiter counts for the two refusals
};

// With quoting, a record is complete at 2 x columns quote characters; a line that ends inside
// an open quote takes in the next line. Without quoting, each line is one record and must hold
// columns - 1 delimiters (columns with a trailing delimiter). A line that ends outside any
// quote with too few of them is refused, never joined to the next record.
RecordCheck CheckRecord(const QString& text, const ImportFormat& f, int columns);

// The message of a count refusal, as the error block words it.
QString CheckMessage(const RecordCheck& c, const ImportFormat& f);

// Cuts a complete record into exactly `columns` values and converts value marks. Returns an
// empty optional with `error` set when the record holds text the format has no place for:
// text outside the quotes (other than delimiters, blanks and line breaks) or text after the
// trailing delimiter, which would otherwise be dropped without a word.
std::optional<QStringList> SplitRecord(const QString& text, const ImportFormat& f, int columns, QString* error);

} // namespace transfer
