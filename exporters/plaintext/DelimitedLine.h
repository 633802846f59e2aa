#pragma once
// One line of the output: each value enclosed in the quote text and followed by the
// delimiter, the last delimiter cut unless trailing delimiters are wanted.
//
// Values are escaped so that the file reads back as it was written: with a quote text, a
// quote inside a value is doubled; without one, a value that holds the delimiter, a line
// break or a double quote is enclosed in double quotes (inner ones doubled), as delimited
// text readers expect.
#include <QString>
#include <QStringList>

namespace Plainor {

struct LineFormat {
    QString quote;       // empty for none
    QString delimiter;
    bool trailing = false;
};

// Appends the escaped, enclosed value and the delimiter.
void appendValue(QString& line, const QString& value, const LineFormat& f);
// Cuts the last delimiter unless trailing delimiters are wanted.
void finishLine(QString& line, const LineFormat& f);

// A whole line from its values, without the line end.
QString delimitedLine(const QStringList& values, const LineFormat& f);

} // namespace Plainor
