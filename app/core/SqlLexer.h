#pragma once
// One reading of SQL text into tokens, shared by everything that must know where a literal,
// a quoted name or a comment begins and ends: splitting and joining the SQL window's text,
// finding a PASSWORD clause's literal to mask or to replace by its verifier.
#include <QList>
#include <QString>
#include <optional>

namespace basMisc {

struct SqlToken {
    enum Kind { Blank, LineComment, BlockComment, String, QuotedName, Word, Other };
    enum StringForm { Plain, Escaped, Unicode, Dollar };
    Kind kind = Other;
    StringForm form = Plain;  // for String
    qsizetype start = 0;
    qsizetype end = 0;        // one past the last character
    bool closed = true;       // false when the text ends inside it
    qsizetype size() const { return end - start; }
    bool isFiller() const { return kind == Blank || kind == LineComment || kind == BlockComment; }
};

// The token that begins at `at` (at < text.size()). Backslash escapes of plain literals count
// only where the server reads them (standard_conforming_strings off).
SqlToken NextSqlToken(const QString& text, qsizetype at, bool standardStrings = true);

// The text a literal token stands for, or nothing when it cannot be read with certainty
// (an unclosed literal, a bad escape, a Unicode literal with a UESCAPE clause).
std::optional<QString> LiteralValue(const QString& text, const SqlToken& token, bool standardStrings = true);

// Every PASSWORD clause's literal: the span from the literal's first to its last character
// (string continuations included) and whether the clause sits in a role statement
// (CREATE/ALTER ROLE, USER or GROUP).
struct PasswordLiteral {
    qsizetype start = 0;
    qsizetype end = 0;
    bool roleStatement = false;
    QString roleName;                // the role the statement names, as the server reads it
    std::optional<QString> value;    // the password it gives, when readable
};
QList<PasswordLiteral> FindPasswordLiterals(const QString& text, bool standardStrings = true);

// The statements of a text as the server splits it, at semicolons outside literals, quoted
// names and comments: each span from its first to one past its last significant character,
// empty statements left out. `complete` is false when the text ends inside a literal, a
// quoted name or a comment, where the server's reading cannot be told.
struct SqlStatements {
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    QList<Span> spans;
    bool complete = true;
};
SqlStatements SplitSqlStatements(const QString& text, bool standardStrings = true);

} // namespace basMisc
