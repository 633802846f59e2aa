/*
 * Turns editor text into a statement to send and answers simple questions about its beginning. All
 * three functions walk the text with the same tokenizer, told by the server profile how
 * backslashes in plain string literals count, so that quotes and comments end where the server
 * would end them.
 */
#include "StatementText.h"
#include "SqlLexer.h"
#include "basGlobal.h"

namespace sqltools {

namespace {

// Skips blanks, line breaks and comments from `i`, as the tokenizer reads them.
qsizetype skipFiller(const QString& s, qsizetype i) {
    const bool standard = basGlobal::gServerProfile.standardConformingStrings;
    while (i < s.size()) {
        const basMisc::SqlToken t = basMisc::NextSqlToken(s, i, standard);
        if (!t.isFiller()) break;
        i = t.end;
    }
    return i;
}

} // namespace

QString NormaliseStatement(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Looks at what has been written, not at the input, so blanks from neighbouring tokens and
    // removed comments also merge into one.
    auto putBlank = [&] {
        if (!out.endsWith(QLatin1Char(' '))) out += QLatin1Char(' ');
    };
    const bool standard = basGlobal::gServerProfile.standardConformingStrings;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // "SELECT 1--x\r\nFROM t" becomes "SELECT 1 FROM t": the comment and its line break
        // together leave one blank.
        const basMisc::SqlToken t = basMisc::NextSqlToken(text, i, standard);
        if (t.kind == basMisc::SqlToken::LineComment) {
            // A line comment ends at its line break; joined to the next line it would hide it.
            i = t.end;
            if (i < n && text[i] == QLatin1Char('\r')) ++i;
            if (i < n && text[i] == QLatin1Char('\n')) ++i;
            putBlank();
            continue;
        }
        if (t.kind != basMisc::SqlToken::Blank) {
            // literals, quoted names, comments and words as they stand
            out += QStringView(text).mid(t.start, t.size());
            i = t.end;
            continue;
        }
        // A CR LF pair counts as one blank, so "a  \r\n  b" becomes "a b". Other characters of the
        // run, such as a lone LF, are copied unchanged.
        for (; i < t.end; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\r') && i + 1 < t.end && text[i + 1] == QLatin1Char('\n')) {
                putBlank();
                ++i;
            } else if (c == QLatin1Char(' ')) {
                putBlank();
            } else {
                out += c;
            }
        }
    }
    return out;
}

bool IsSelect(const QString& statement) {
    const qsizetype i = skipFiller(statement, 0);
    if (statement.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return false;
    const qsizetype j = i + 6;
    // The word must end here: "SELECT*" and a bare "SELECT" pass, "SELECTED" does not.
    return j >= statement.size() || !(statement[j].isLetterOrNumber() || statement[j] == QLatin1Char('_'));
}

bool HasStatement(const QString& statement) {
    qsizetype i = skipFiller(statement, 0);
    while (i < statement.size() && statement[i] == QLatin1Char(';')) i = skipFiller(statement, i + 1);
    return i < statement.size();
}

} // namespace sqltools
