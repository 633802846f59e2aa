#include "StatementText.h"

namespace sqltools {

namespace {

bool isBlankLike(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// At `i` a dollar quote opens ($$ or $tag$); its tag, or empty when none opens here.
QString dollarTag(const QString& s, qsizetype i) {
    if (s[i] != QLatin1Char('$')) return {};
    if (i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_'))) return {};
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
    if (j >= s.size() || s[j] != QLatin1Char('$')) return {};
    if (j > i + 1 && s[i + 1].isDigit()) return {};   // $1 is a parameter
    return s.mid(i, j - i + 1);
}

// Skips blanks, line breaks, tabs and block comments from `i`.
qsizetype skipFiller(const QString& s, qsizetype i) {
    while (i < s.size()) {
        if (s[i].isSpace()) ++i;
        else if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? s.size() : e + 2;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
            i = e < 0 ? s.size() : e + 1;
        } else break;
    }
    return i;
}

} // namespace

QString NormaliseStatement(const QString& text) {
    QString out;
    out.reserve(text.size());
    auto putBlank = [&] {
        if (!out.endsWith(QLatin1Char(' '))) out += QLatin1Char(' ');
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted name, copied as it stands; a doubled quote stays inside.
            // Backslash escapes of E'' literals keep an escaped apostrophe inside as well.
            const bool escapes = c == QLatin1Char('\'') && i > 0 && (text[i - 1] == QLatin1Char('E') || text[i - 1] == QLatin1Char('e'));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && text[j] == QLatin1Char('\\')) { j += 2; continue; }
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out += QStringView(text).mid(i, j - i);
            i = j;
        } else if (const QString tag = dollarTag(text, i); !tag.isEmpty()) {
            const qsizetype e = text.indexOf(tag, i + tag.size());
            const qsizetype j = e < 0 ? n : e + tag.size();
            out += QStringView(text).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // A line comment ends at its line break; joined to the next line it would hide it.
            const qsizetype e = text.indexOf(QLatin1Char('\n'), i);
            i = e < 0 ? n : e + 1;
            putBlank();
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype e = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = e < 0 ? n : e + 2;
            out += QStringView(text).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            putBlank();
            i += 2;
        } else if (c == QLatin1Char(' ')) {
            putBlank();
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool IsSelect(const QString& statement) {
    const qsizetype i = skipFiller(statement, 0);
    if (statement.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return false;
    const qsizetype j = i + 6;
    return j >= statement.size() || !(statement[j].isLetterOrNumber() || statement[j] == QLatin1Char('_'));
}

bool HasStatement(const QString& statement) {
    qsizetype i = skipFiller(statement, 0);
    while (i < statement.size() && statement[i] == QLatin1Char(';')) i = skipFiller(statement, i + 1);
    return i < statement.size();
}

} // namespace sqltools
