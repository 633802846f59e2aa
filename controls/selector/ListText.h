#pragma once
// Fixed lists of the selector are texts with every item followed by ";" ("No;Yes;").
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace pickwen {

// The items of a list text: the texts before each ";", empty ones included, and nothing of
// what follows the last ";". A text of two or more characters without any ";" raises invalid
// argument (5); texts of fewer than two characters are the caller's to skip.
QStringList splitListText(const QString& listText);

// An item's text as the selector compares it: numbers in decimal as the locale writes them
// (no digit grouping), everything else as its text; a null value gives no text at all.
std::optional<QString> itemText(const QVariant& item);

} // namespace pickwen
