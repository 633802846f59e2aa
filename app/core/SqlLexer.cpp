/*
 * Cuts SQL text into tokens by the server's rules and builds two scans on them: one for the
 * literals after PASSWORD, one for the spans of single statements. NextSqlToken keeps no state: a
 * caller passes each token's end as the next start, and as a token takes at least one character,
 * such a loop ends. Both scans walk the text this way, so a semicolon or PASSWORD inside a
 * literal, quoted name or comment goes unnoticed. The `standard` flag must stay the same for one
 * text, since it decides where a plain literal ends.
 */
#include "SqlLexer.h"
#include <QList>

namespace basMisc {

namespace {

// The server's own blanks and line ends: other Unicode spaces are part of a name to it.
bool sqlSpace(QChar c) {
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}
bool sqlNewline(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
// A character above 127 counts as part of a name, so a no-break space (160) continues a word
// instead of ending it.
bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() > 127; }
bool identPart(QChar c) { return identStart(c) || c.isDigit() || c == QLatin1Char('$'); }

// The end of a quoted run that opened at `open` (the quote itself); doubled quotes stay
// inside, and with `backslashes` a backslash takes the next character along.
qsizetype quotedEnd(const QString& s, qsizetype open, QChar quote, bool backslashes, bool& closed) {
    qsizetype j = open + 1;
    while (j < s.size()) {
        // The backslash is tested before the quote, so \' does not close the run. j may step past
        // the end here; the loop then stops and the run counts as unclosed.
        if (backslashes && s[j] == QLatin1Char('\\')) { j += 2; continue; }
        if (s[j] == quote) {
            // In 'it''s' the two quotes in the middle are passed together; the last one, with no
            // quote after it, closes the run.
            if (j + 1 < s.size() && s[j + 1] == quote) { j += 2; continue; }
            closed = true;
            return j + 1;
        }
        ++j;
    }
    closed = false;
    return s.size();
}

// The tag of a dollar quote opening at `i` ($$ or $tag$), or empty.
QString dollarTag(const QString& s, qsizetype i) {
    qsizetype j = i + 1;
    if (j < s.size() && s[j].isDigit()) return {};   // $1 is a parameter
    while (j < s.size() && (identStart(s[j]) || s[j].isDigit())) ++j;
    // Without a second "$" there is no dollar quote, and the caller takes the "$" as a token of
    // one character. For $$ the loop above does not move and the tag is just the two signs.
    if (j >= s.size() || s[j] != QLatin1Char('$')) return {};
    return s.mid(i, j - i + 1);
}

int hexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads `count` hex digits at `i`; -1 when they are not all there.
long long hexRun(const QString& s, qsizetype i, int count) {
    if (i + count > s.size()) return -1;
    long long v = 0;
    for (int k = 0; k < count; ++k) {
        const int h = hexValue(s[i + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

void appendCode(QString& out, long long code) {
    // QString holds UTF-16, so a code above 0xFFFF becomes two characters: 0x1F600 is added as the
    // pair D83D DE00.
    const char32_t c = char32_t(code);
    out += QString::fromUcs4(&c, 1);
}

// The body of an E'' literal (or of a plain one where backslashes escape).
std::optional<QString> unescape(const QString& body) {
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        QChar c = body[i];
        if (c == QLatin1Char('\'')) { out += c; ++i; continue; }   // '' inside
        if (c != QLatin1Char('\\')) { out += c; continue; }
        // A backslash with nothing after it stands for no character, so the whole literal counts
        // as unreadable.
        if (++i >= body.size()) return std::nullopt;
        const QChar n = body[i];
        switch (n.unicode()) {
        case 'b': out += QChar(8); break;
        case 'f': out += QChar(12); break;
        case 'n': out += QChar(10); break;
        case 'r': out += QChar(13); break;
        case 't': out += QChar(9); break;
        case 'x': {
            // Takes one or two hex digits: \x41 gives 65, and \x4g gives 4 and leaves the "g".
            // With no digit the "x" stands for itself.
            int v = 0, k = 0;
            while (k < 2 && i + 1 < body.size() && hexValue(body[i + 1]) >= 0) v = v * 16 + hexValue(body[++i]), ++k;
            if (k == 0) { out += n; break; }
            out += QChar(v);
            break;
        }
        case 'u': case 'U': {
            const int count = n == QLatin1Char('u') ? 4 : 8;
            const long long v = hexRun(body, i + 1, count);
            // Missing digits (-1 from hexRun) and codes past the last Unicode one make the whole
            // literal unreadable, so no half-right value gets out.
            if (v < 0 || v > 0x10FFFF) return std::nullopt;
            appendCode(out, v);
            // i stands on the "u" here; adding count puts it on the last digit, and the loop's own
            // ++i goes on from there.
            i += count;
            break;
        }
        default:
            // One to three octal digits: \101 is 1 * 64 + 0 * 8 + 1 = 65. Three digits can reach
            // 511, so the low eight bits alone are kept.
            if (n >= QLatin1Char('0') && n <= QLatin1Char('7')) {
                int v = n.unicode() - '0', k = 1;
                while (k < 3 && i + 1 < body.size() && body[i + 1] >= QLatin1Char('0') && body[i + 1] <= QLatin1Char('7'))
                    v = v * 8 + (body[++i].unicode() - '0'), ++k;
                out += QChar(v & 0xFF);
            } else {
                out += n;
            }
        }
    }
    return out;
}

// Significant tokens (no blanks or comments) from `at`.
SqlToken nextSignificant(const QString& s, qsizetype at, bool standard) {
    while (at < s.size()) {
        SqlToken t = NextSqlToken(s, at, standard);
        if (!t.isFiller()) return t;
        at = t.end;
    }
    // At the end of the text the answer is an empty Blank token. It matches neither isWord nor a
    // test for String, so callers need no end check of their own.
    SqlToken none;
    none.kind = SqlToken::Blank;
    none.start = none.end = s.size();
    return none;
}

// A quoted name does not match even when it spells the word, so a column written "password" opens
// no PASSWORD clause.
bool isWord(const QString& s, const SqlToken& t, const char* word) {
    return t.kind == SqlToken::Word && QStringView(s).mid(t.start, t.size()).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A role name as the server reads it: a bare word folded to lower case, a quoted one as written.
QString nameOf(const QString& s, const SqlToken& t) {
    if (t.kind == SqlToken::Word) return s.mid(t.start, t.size()).toLower();
    if (t.kind == SqlToken::QuotedName) {
        // Searching for the quote steps over a U& prefix. The length leaves out both quotes: for
        // "ab" at 0, open is 0 and t.end is 4, so two characters remain.
        const qsizetype open = s.indexOf(QLatin1Char('"'), t.start);
        return s.mid(open + 1, t.end - open - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    return {};
}

} // namespace

// Openings are tested before the looser kinds they could be mistaken for: comments before single
// characters, literal prefixes before plain words. What fits no test becomes one character of kind
// Other. i must lie inside the text, because s[i] is read at once.
SqlToken NextSqlToken(const QString& s, qsizetype i, bool standard) {
    SqlToken t;
    t.start = i;
    const qsizetype n = s.size();
    const QChar c = s[i];
    // Gives a null character past the end, so the longer openings can be tested without a length
    // check.
    auto next = [&](qsizetype k) { return i + k < n ? s[i + k] : QChar(); };
    auto string = [&](SqlToken::StringForm form, qsizetype quoteAt, bool backslashes) {
        t.kind = SqlToken::String;
        t.form = form;
        t.end = quotedEnd(s, quoteAt, QLatin1Char('\''), backslashes, t.closed);
        return t;
    };
    if (sqlSpace(c)) {
        qsizetype j = i;
        while (j < n && sqlSpace(s[j])) ++j;
        t.kind = SqlToken::Blank;
        t.end = j;
        return t;
    }
    if (c == QLatin1Char('-') && next(1) == QLatin1Char('-')) {
        qsizetype e = i + 2;
        while (e < n && !sqlNewline(s[e])) ++e;
        t.kind = SqlToken::LineComment;
        t.end = e;
        return t;
    }
    if (c == QLatin1Char('/') && next(1) == QLatin1Char('*')) {
        // block comments nest, as the server reads them
        int depth = 0;
        qsizetype j = i;
        t.kind = SqlToken::BlockComment;
        while (j < n) {
            if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) { ++depth; j += 2; continue; }
            if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
                j += 2;
                if (--depth == 0) break;
                continue;
            }
            ++j;
        }
        t.closed = depth == 0;
        t.end = j;
        return t;
    }
    if (c == QLatin1Char('\'')) return string(SqlToken::Plain, i, !standard);
    if (c == QLatin1Char('"')) {
        t.kind = SqlToken::QuotedName;
        t.end = quotedEnd(s, i, c, false, t.closed);
        return t;
    }
    if (c == QLatin1Char('$')) {
        const QString tag = dollarTag(s, i);
        if (!tag.isEmpty()) {
            // The search starts behind the opening tag and compares the whole tag, so a $$ inside
            // $a$ ... $a$ does not end the literal.
            const qsizetype e = s.indexOf(tag, i + tag.size());
            t.kind = SqlToken::String;
            t.form = SqlToken::Dollar;
            t.closed = e >= 0;
            t.end = e < 0 ? n : e + tag.size();
            return t;
        }
    }
    if (identStart(c) || c.isDigit()) {
        // literal prefixes: E'..', U&'..', U&"..", B'..', X'..', N'..'
        const ushort u = c.toUpper().unicode();
        // A prefix counts just at the start of a token: the "e" of type'x' was already taken with
        // its word, and 'x' is then read as a plain literal.
        if (u == 'E' && next(1) == QLatin1Char('\'')) return string(SqlToken::Escaped, i + 1, true);
        if ((u == 'B' || u == 'X' || u == 'N') && next(1) == QLatin1Char('\'')) return string(SqlToken::Plain, i + 1, !standard);
        if (u == 'U' && next(1) == QLatin1Char('&')) {
            if (next(2) == QLatin1Char('\'')) return string(SqlToken::Unicode, i + 2, false);
            if (next(2) == QLatin1Char('"')) {
                t.kind = SqlToken::QuotedName;
                t.end = quotedEnd(s, i + 2, QLatin1Char('"'), false, t.closed);
                return t;
            }
        }
        qsizetype j = i + 1;
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            // a number as the server reads one (the longest of number and trailing junk): a
            // "$" right after its digits is not its own (1$a$ opens a dollar quote), while a
            // name after them is, "$" and all (1e5$a$, 1x$a$); a signed exponent is part of
            // the number even without digits ("1e--" opens no comment)
            auto digit = [&](qsizetype k) { return k < n && s[k].unicode() >= '0' && s[k].unicode() <= '9'; };
            j = i;
            while (digit(j)) ++j;
            // A point followed by another is left alone, so 1..10 gives 1, two points and 10,
            // while 1.5 stays one token.
            if (j < n && s[j] == QLatin1Char('.') && !(j + 1 < n && s[j + 1] == QLatin1Char('.')))
                for (++j; digit(j);) ++j;
            bool signEnded = false;
            if (j + 1 < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E')) &&
                (s[j + 1] == QLatin1Char('+') || s[j + 1] == QLatin1Char('-'))) {
                j += 2;
                // After 1e-5 a trailing name may still be joined on; 1e- stops at its sign, and
                // whatever follows is a new token.
                signEnded = !digit(j);
                while (digit(j)) ++j;
            }
            if (!signEnded && j < n && identStart(s[j]))
                while (j < n && identPart(s[j])) ++j;
        } else {
            while (j < n && identPart(s[j])) ++j;
        }
        t.kind = SqlToken::Word;
        t.end = j;
        return t;
    }
    t.kind = SqlToken::Other;
    t.end = i + 1;
    return t;
}

std::optional<QString> LiteralValue(const QString& s, const SqlToken& t, bool standard) {
    if (t.kind != SqlToken::String || !t.closed) return std::nullopt;
    const QString tok = s.mid(t.start, t.size());
    switch (t.form) {
    case SqlToken::Dollar: {
        // open is the length of the tag: for $a$x$a$ it is 3, and 7 - 2 * 3 leaves the one
        // character x. Nothing is an escape in here, so the text is taken as it stands.
        const qsizetype open = tok.indexOf(QLatin1Char('$'), 1) + 1;
        return tok.mid(open, tok.size() - 2 * open);
    }
    case SqlToken::Escaped:
        return unescape(tok.mid(2, tok.size() - 3));
    case SqlToken::Unicode: {
        // UESCAPE can name an escape character other than the backslash, which the decoding below
        // does not know.
        if (isWord(s, nextSignificant(s, t.end, standard), "UESCAPE")) return std::nullopt;
        const QString body = tok.mid(3, tok.size() - 4).replace(QLatin1String("''"), QLatin1String("'"));
        QString out;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != QLatin1Char('\\')) { out += body[i]; continue; }
            if (i + 1 < body.size() && body[i + 1] == QLatin1Char('\\')) { out += body[++i]; continue; }
            // Two forms exist: \0041 with four digits and \+01F600 with a plus sign and six. The
            // steps of 4 and 7 put i on the last digit, ready for the loop's ++i.
            const bool wide = i + 1 < body.size() && body[i + 1] == QLatin1Char('+');
            const long long v = hexRun(body, i + (wide ? 2 : 1), wide ? 6 : 4);
            if (v < 0 || v > 0x10FFFF) return std::nullopt;
            appendCode(out, v);
            i += wide ? 7 : 4;
        }
        return out;
    }
    case SqlToken::Plain: {
        // Finding the quote steps over a B, X or N prefix, which does not become part of the
        // value.
        const qsizetype open = tok.indexOf(QLatin1Char('\''));
        const QString body = tok.mid(open + 1, tok.size() - open - 2);
        if (!standard) return unescape(body);
        return QString(body).replace(QLatin1String("''"), QLatin1String("'"));
    }
    }
    return std::nullopt;
}

QList<PasswordLiteral> FindPasswordLiterals(const QString& s, bool standard) {
    QList<PasswordLiteral> found;
    QList<SqlToken> head;   // the first significant tokens of the current statement
    qsizetype at = 0;
    while (at < s.size()) {
        const SqlToken t = NextSqlToken(s, at, standard);
        at = t.end;
        if (t.isFiller()) continue;
        // head starts anew at each semicolon, so the role test below sees just the words of the
        // statement that PASSWORD stands in.
        if (t.kind == SqlToken::Other && s[t.start] == QLatin1Char(';')) { head.clear(); continue; }
        if (head.size() < 4) head << t;
        if (!isWord(s, t, "PASSWORD")) continue;
        SqlToken lit = nextSignificant(s, t.end, standard);
        // PASSWORD NULL, or the word used as a plain name, has no literal to report; the scan goes
        // on right behind the word.
        if (lit.kind != SqlToken::String) continue;
        PasswordLiteral p;
        p.start = lit.start;
        p.end = lit.end;
        p.value = LiteralValue(s, lit, standard);
        // literals on following lines continue this one
        for (;;) {
            qsizetype j = p.end;
            bool newline = false;
            while (j < s.size() && sqlSpace(s[j])) newline |= sqlNewline(s[j++]);
            // Literals join only across a line end: 'a', a newline and 'b' make the one value ab,
            // while 'a' 'b' on one line are not joined.
            if (!newline || j >= s.size()) break;
            const SqlToken more = NextSqlToken(s, j, standard);
            if (more.kind != SqlToken::String || more.form == SqlToken::Dollar) break;
            const auto v = LiteralValue(s, more, standard);
            // One unreadable piece makes the whole value unreadable, but the span still grows to
            // cover the piece.
            p.value = p.value && v ? std::optional<QString>(*p.value + *v) : std::nullopt;
            p.end = more.end;
        }
        // The UESCAPE clause belongs to the literal, so the span takes it in; otherwise replacing
        // the span would leave the clause behind.
        if (lit.form == SqlToken::Unicode) {
            const SqlToken u = nextSignificant(s, p.end, standard);
            if (isWord(s, u, "UESCAPE")) {
                const SqlToken e = nextSignificant(s, u.end, standard);
                p.end = e.kind == SqlToken::String ? e.end : u.end;
            }
        }
        // In ALTER ROLE bob PASSWORD 'x' head[2] is bob. CREATE USER MAPPING names no role and is
        // left out, but a role written "mapping" in quotes still passes, since isWord takes bare
        // words only.
        p.roleStatement = head.size() >= 3 && (isWord(s, head[0], "CREATE") || isWord(s, head[0], "ALTER")) &&
                          (isWord(s, head[1], "ROLE") || isWord(s, head[1], "USER") || isWord(s, head[1], "GROUP")) &&
                          !isWord(s, head[2], "MAPPING");
        if (p.roleStatement) p.roleName = nameOf(s, head[2]);
        found << p;
        at = p.end;
    }
    return found;
}

SqlStatements SplitSqlStatements(const QString& s, bool standard) {
    SqlStatements out;
    // A start of -1 means no significant token has come since the last semicolon, so ";;" or a
    // lone comment adds no span.
    SqlStatements::Span current{-1, -1};
    auto finish = [&] {
        if (current.start >= 0) out.spans << current;
        current = {-1, -1};
    };
    qsizetype at = 0;
    while (at < s.size()) {
        const SqlToken t = NextSqlToken(s, at, standard);
        at = t.end;
        // Tested before fillers are skipped, because an unclosed block comment is a filler too. A
        // line comment running to the end of the text counts as closed.
        if (!t.closed) out.complete = false;
        if (t.isFiller()) continue;
        if (t.kind == SqlToken::Other && s[t.start] == QLatin1Char(';')) {
            finish();
            continue;
        }
        if (current.start < 0) current.start = t.start;
        current.end = t.end;
    }
    // The last statement may lack its semicolon, so it is added here.
    finish();
    return out;
}

} // namespace basMisc
