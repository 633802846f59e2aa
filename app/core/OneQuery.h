#pragma once
// Whether a statement text is one query that may stand as a subquery: what the access layer
// needs to have the server write a result's dates and times (ado::SetSubqueryCheck).
#include <QString>
#include <optional>

namespace basMisc {

// The query without its final ';' (and what follows it), or nothing when the text holds more
// than one statement, a statement other than SELECT, VALUES, TABLE or a WITH query without
// changes, unbalanced parentheses or an unclosed literal or comment.
std::optional<QString> OneQuery(const QString& text, bool standardStrings);

// Hands OneQuery to the access layer (done at every logon).
void InstallOneQueryCheck();

} // namespace basMisc
