#pragma once
// Literals and identifiers for statements, in one place: the access layer's own generated
// changes and every statement the program builds use these.
#include <QString>

namespace ado {

// The text prepared for a single-quoted literal: every apostrophe doubled, and every
// backslash doubled only where the server still reads backslash escapes.
QString escapeString(const QString& text, bool standardConformingStrings);
// The whole single-quoted literal.
QString quoteLiteral(const QString& text, bool standardConformingStrings);
// The name as a double-quoted identifier, with every double quote inside it doubled.
QString quoteIdent(const QString& name);

} // namespace ado
