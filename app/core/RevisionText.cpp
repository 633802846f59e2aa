#include "RevisionText.h"
#include "PasswordVerifier.h"
#include "SqlLexer.h"
#include "SqlText.h"
#include "basGlobal.h"
#include <QCryptographicHash>
#include <QRegularExpression>

namespace basMisc {

namespace {
bool isVerifier(const QString& text) {
    static const QRegularExpression md5(QStringLiteral("^md5[0-9a-f]{32}$"));
    return text.startsWith(QLatin1String("SCRAM-SHA-256$")) || md5.match(text).hasMatch();
}

// The verifier the server would store for the password, or empty when none is made here.
QString verifierOf(const PasswordLiteral& p) {
    const QString& password = *p.value;
    if (basGlobal::gServerProfile.atLeast(10)) {
        const QString v = ScramVerifier(password);
        return v == password ? QString() : v;
    }
    if (p.roleName.isEmpty()) return {};
    // before 10 the server stores md5(password || role name)
    return QStringLiteral("md5") +
           QString::fromLatin1(QCryptographicHash::hash((password + p.roleName).toUtf8(), QCryptographicHash::Md5).toHex());
}
} // namespace

QString RevisionLogText(const QString& statement) {
    QString text;
    qsizetype at = 0;
    for (const PasswordLiteral& p : FindPasswordLiterals(statement, basGlobal::gServerProfile.standardConformingStrings)) {
        QString replacement;
        if (p.roleStatement && p.value) {
            if (isVerifier(*p.value)) continue;     // already what the server stores: kept as written
            const QString v = verifierOf(p);
            if (!v.isEmpty()) replacement = QuoteLiteral(v);
        }
        if (replacement.isEmpty()) replacement = QStringLiteral("'******'");
        text += QStringView(statement).mid(at, p.start - at);
        text += replacement;
        at = p.end;
    }
    text += QStringView(statement).mid(at);
    return text;
}

bool ReadsAlikeUnderBothStringSettings(const QString& s) {
    if (!s.contains(QLatin1Char('\\'))) return true;   // backslashes are the only difference
    qsizetype at = 0;
    while (at < s.size()) {
        const SqlToken on = NextSqlToken(s, at, true);
        const SqlToken off = NextSqlToken(s, at, false);
        if (on.kind != off.kind || on.end != off.end || on.closed != off.closed) return false;
        if (on.kind == SqlToken::String && LiteralValue(s, on, true) != LiteralValue(s, off, false)) return false;
        at = on.end;
    }
    return true;
}

QString PsqlReadingFault(const QString& s, bool standardStrings) {
    for (const QChar c : s) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            return QStringLiteral("it holds a control character");
        // psql reads other spaces as letters of a name (the tokenizer takes them as blanks)
        if (c.unicode() > 127 && c.isSpace()) return QStringLiteral("it holds a space psql reads as part of a name");
    }
    bool statement = false;
    bool ended = false;
    // psql sends a statement only at a semicolon outside parentheses and, in a CREATE [OR
    // REPLACE] FUNCTION or PROCEDURE, outside BEGIN (or CASE) ... END words; until then the
    // following rows join it and run on whatever connection is current when it is sent
    int parens = 0, begins = 0;
    QStringList head;   // the statement's first words, lower case
    auto routine = [&] {
        auto at = [&](int i, const char* w) { return head.size() > i && head[i] == QLatin1String(w); };
        const auto kind = [&](int i) { return at(i, "function") || at(i, "procedure"); };
        return at(0, "create") && (kind(1) || (at(1, "or") && at(2, "replace") && kind(3)));
    };
    qsizetype at = 0;
    while (at < s.size()) {
        const SqlToken t = NextSqlToken(s, at, standardStrings);
        at = t.end;
        if (!t.closed) return QStringLiteral("it ends inside a literal, name or comment");
        if (t.isFiller()) continue;
        if (ended) return QStringLiteral("it holds more than one statement");
        if (t.kind == SqlToken::Word) {
            const QString word = s.mid(t.start, t.size()).toLower();
            // psql before 15 ends a number before letters, so "1e5$a$" opens a dollar quote there
            if (word[0].isDigit() && word.contains(QLatin1Char('$')))
                return QStringLiteral("psql versions read the dollar sign after its number differently");
            if (head.size() < 4) head << word;
            if (parens == 0 && routine()) {
                if (word == QLatin1String("begin") || (word == QLatin1String("case") && begins > 0)) ++begins;
                else if (word == QLatin1String("end") && begins > 0) --begins;
            }
        }
        if (t.kind != SqlToken::Other) {
            statement = true;
            continue;
        }
        const QChar c = s[t.start];
        if (c == QLatin1Char('\\')) return QStringLiteral("psql reads a backslash command in it");
        if (c == QLatin1Char('(')) ++parens;
        if (c == QLatin1Char(')') && parens > 0) --parens;
        if (c == QLatin1Char(';')) {
            ended = true;
            continue;
        }
        // psql puts a variable's value in place of :name, :'name' and :"name"; :: is a cast
        if (c == QLatin1Char(':')) {
            if (at < s.size() && s[at] == QLatin1Char(':')) {
                ++at;
                continue;
            }
            const QChar n = at < s.size() ? s[at] : QChar();
            if (n.isLetter() || n == QLatin1Char('_') || n == QLatin1Char('\'') || n == QLatin1Char('"') || n == QLatin1Char('{'))
                return QStringLiteral("psql reads a variable in it");
        }
        statement = true;
    }
    if (!statement) return QStringLiteral("it holds no statement");
    if (parens > 0 || begins > 0) return QStringLiteral("psql would not end it at its semicolon, and would run the rows after it with it");
    return {};
}

} // namespace basMisc
