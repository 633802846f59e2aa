#pragma once
// Literals and identifiers for statements, in one place: the access layer's own generated
// changes and every statement the program builds use these.
#include <QString>

namespace ado {

// The text prepared for a single-quoted literal: every apostrophe doubled, and every
// backslash doubled only where the server still reads backslash escapes.
QString escapeString(const QString& text, bool standardConformingStrings);
// The whole literal, read the same whatever standard_conforming_strings says: on servers
// that know escape strings (8.1 and later) a text holding a backslash becomes E'...' with
// backslashes and apostrophes doubled, any other text '...' with apostrophes doubled; older
// servers always read backslash escapes, so there backslashes are doubled in '...'.
QString quoteLiteral(const QString& text, bool escapeStringSyntax);
// The name as a double-quoted identifier, with every double quote inside it doubled.
QString quoteIdent(const QString& name);

} // namespace ado
