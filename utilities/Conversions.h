#pragma once
// Text-to-number and text-to-date conversions with the platform's locale, as the members that
// take loosely typed input (RegWrite, Validate) need them.
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel {

// The number a text stands for: the system locale's form first, then the C form; blanks
// around it are allowed, an empty text is no number.
std::optional<double> textToNumber(const QString& text);
// The number a variant stands for (numbers as they are, texts by textToNumber, booleans -1/0).
std::optional<double> variantToNumber(const QVariant& v);
// Whether the text reads as a date, a time or both in the system locale or ISO form.
bool textIsDate(const QString& text);
// The variant's text: numbers in decimal, booleans True/False.
QString variantToText(const QVariant& v);

} // namespace ostrel
