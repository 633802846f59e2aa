#pragma once
// The SQL window's text made into the statement it sends: line breaks joined and runs of
// blanks made one, but never inside a string literal, a quoted name or a dollar-quoted body,
// and line comments taken out so that joining lines cannot comment out what follows.
#include <QString>

namespace sqltools {

QString NormaliseStatement(const QString& text);
// Whether the statement's first word (after blanks and block comments) is SELECT.
bool IsSelect(const QString& statement);
// Whether anything but blanks and comments is left to run.
bool HasStatement(const QString& statement);

} // namespace sqltools
