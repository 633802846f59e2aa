#pragma once
// What a widget is given of one text (a statement, an error, a value): a prefix of at most
// `limit` characters and `lines` lines, with how much was left out; the log file keeps all.
// Laying out megabytes in a view, a list or a box would stall the program for seconds.
#include <QString>

namespace ui {

constexpr qsizetype ShownLimit = 2000;
QString ShownText(const QString& text, qsizetype limit = ShownLimit, int lines = 40);
// The same for a text of `total` characters of which only its beginning `head` is at hand
// (a statement written to the log a piece at a time).
QString ShownText(const QString& head, qsizetype total, qsizetype limit, int lines);

} // namespace ui
