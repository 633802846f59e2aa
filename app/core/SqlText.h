#pragma once
// Literals and identifiers for the statements the program builds. Every built statement
// passes its values through EscapeString and its names through QuoteIdent.
#include <QString>

namespace basMisc {

// The text prepared for a single-quoted literal on the logged-on server: every apostrophe
// doubled, and every backslash doubled only where the server still reads backslash escapes.
QString EscapeString(const QString& text);
// The text as a whole single-quoted literal: "'" + EscapeString(text) + "'".
QString QuoteLiteral(const QString& text);
// The name as a double-quoted identifier, with every double quote inside it doubled.
QString QuoteIdent(const QString& name);

} // namespace basMisc
