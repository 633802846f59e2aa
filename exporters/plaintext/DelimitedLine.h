#pragma once
// One line of the output: each value enclosed in the quote text and followed by the
// delimiter, the last delimiter cut unless trailing delimiters are wanted. Lines are built
// from the values' UTF-8 bytes, as the file is written.
//
// Values are escaped so that the file reads back as it was written: with a quote text, a
// quote inside a value is doubled; without one, a value that holds the delimiter, a line
// break or a double quote is enclosed in double quotes (inner ones doubled), as delimited
// text readers expect.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace Plainor {

struct LineFormat {
    LineFormat(const QString& quote, const QString& delimiter, bool trailing)
        : quote(quote.toUtf8()), delimiter(delimiter.toUtf8()), trailing(trailing) {}
    QByteArray quote;       // empty for none
    QByteArray delimiter;
    bool trailing = false;
};

// Appends the escaped, enclosed value and the delimiter.
void appendValue(QByteArray& line, QByteArrayView value, const LineFormat& f);
// Cuts the last delimiter unless trailing delimiters are wanted.
void finishLine(QByteArray& line, const LineFormat& f);

// A whole line from its values, without the line end.
QString delimitedLine(const QStringList& values, const LineFormat& f);

} // namespace Plainor
