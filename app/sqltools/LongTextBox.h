#pragma once
// The row editor's boxes hold values of any size. A line of megabytes laid out as one
// paragraph keeps the program busy for seconds per key; long lines are therefore shown in
// pieces of a few thousand characters, each piece after the first marked as continuing its
// line, and read back joined where the marks are. A break the user types is a real one.
#include <QString>

class QPlainTextEdit;

namespace sqltools {

void SetBoxText(QPlainTextEdit* box, const QString& text);
QString BoxText(const QPlainTextEdit* box);

} // namespace sqltools
