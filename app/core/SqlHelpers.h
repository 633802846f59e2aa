#pragma once
// Small SQL helpers shared by windows all over the program: the revision-log writer, the
// object lookup by name, character counting, recordset stepping and the shell's Open.
// (EscapeString and QuoteIdent live in SqlText.h.)
#include "Statements.h"
#include "platform/ado/Ado.h"
#include <QString>

namespace basMisc {

// Object kinds of ObjectExists.
enum ObjectKind : int { okTable = 0, okIndex = 1, okSequence = 2, okFunction = 3, okTrigger = 4, okView = 5, okLanguage = 6 };

// Records a schema-changing statement in corvane_rev_log when revision tracking is on.
void LogQuery(const QString& statement);
// Whether LogQuery leaves the statement out (VACUUM, SELECT, UPDATE, INSERT, DELETE).
bool LogQuerySkips(const QString& statement);
// The identifier of the object of that kind the server reaches by the bare name (on servers
// with schemas: among the objects visible on the search path); 0 when there is none.
quint32 ObjectExists(const QString& name, int kind);
// The catalogue query ObjectExists sends; empty for a kind outside 0 to 6.
QString ObjectExistsQuery(const QString& name, int kind);
// How often the character of `code` occurs in the text.
int CountChar(const QString& text, int code);
// Moves n rows on (stopping at the end); 0 when n < 1 or rs is nothing, else moves + 1.
int MoveRS(ado::Recordset rs, int n);
// Opens a web, mail or file target with the desktop; the result is above 32 on success.
int StartURL(const QString& target);

} // namespace basMisc
