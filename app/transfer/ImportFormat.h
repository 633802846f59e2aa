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
    qsizetype expected = 0, found = 0;   // quote, delimiter or field counts for the two refusals
    bool countsFields = false;           // the counts are fields (a quoted record with bare fields)
};

// With quoting, a value stands between two quote characters, a doubled quote character inside
// it being one quote of the value; a field without quotes (an empty one, or a number as a
// delimited-text writer leaves it) is taken as it stands up to the next delimiter. A record is
// complete when its fields are the columns (one more, empty, after a trailing delimiter); a
// line that ends inside an open quote takes in the next line. Without quoting, each line is
// one record and must hold columns - 1 delimiters (columns with a trailing delimiter). A line
// that ends outside any quote with too few fields is refused, never joined to the next record.
RecordCheck CheckRecord(const QString& text, const ImportFormat& f, int columns);

// The message of a count refusal, as the error block words it.
QString CheckMessage(const RecordCheck& c, const ImportFormat& f);

// Cuts a complete record into exactly `columns` values and converts value marks; without
// quoting, what follows the trailing delimiter is dropped. Returns an empty optional with
// `error` set when a quoted value is followed by text before the next delimiter, which the
// format has no place for.
std::optional<QStringList> SplitRecord(const QString& text, const ImportFormat& f, int columns, QString* error);

} // namespace transfer
