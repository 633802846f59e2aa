// Reading, quoting and masking KEY=value;... connection strings.
#include "Ado.h"
#include <QRegularExpression>
#include <QUrl>

namespace ado {

QString connectionValue(const QString& value) {
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}')))
        return value;
    QString v = value;
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString connectionPassword(const QString& value) {
    // The driver decodes an unbraced password as a form value (+ a blank, %xx a byte) and
    // takes a braced one as written.
    QString v = value;
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString connectionUser(const QString& user) {
    // The driver copies UID as written up to the next ';', braces and all, so a name holding
    // ';', starting with '{' or with blanks at an end cannot travel there. Such a name goes
    // to the client library as its own connection option, quoted as that library reads it.
    if (!user.contains(QLatin1Char(';')) && !user.startsWith(QLatin1Char('{')) && user.trimmed() == user)
        return QStringLiteral("UID=") + user;
    QString quoted = user;
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("'"), QLatin1String("\\'"));
    return QStringLiteral("pqopt=") + connectionPassword(QStringLiteral("user='") + quoted + QLatin1Char('\''));
}

namespace {
struct Pair { QString key, value; qsizetype valueStart, valueEnd; bool braced = false; };

// Splits the string into pairs, honouring braced values ({a;b}} c}).
std::vector<Pair> pairs(const QString& s) {
    std::vector<Pair> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0) break;
        Pair p;
        p.key = s.mid(i, eq - i);
        // Text without '=' before the key: the previous value held a ';' written unquoted, as
        // the driver writes a user name in its completed string.
        const qsizetype stray = p.key.lastIndexOf(QLatin1Char(';'));
        if (stray >= 0) {
            if (!out.empty() && !out.back().braced) {
                Pair& prev = out.back();
                prev.valueEnd = i + stray;
                prev.value = s.mid(prev.valueStart, prev.valueEnd - prev.valueStart);
            }
            p.key = p.key.mid(stray + 1);
        }
        p.key = p.key.trimmed();
        qsizetype j = eq + 1;
        p.valueStart = j;
        if (j < n && s[j] == QLatin1Char('{')) {
            ++j;
            QString v;
            while (j < n) {
                if (s[j] == QLatin1Char('}')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('}')) { v += QLatin1Char('}'); j += 2; continue; }
                    ++j;
                    break;
                }
                v += s[j++];
            }
            p.value = v;
            p.braced = true;
            p.valueEnd = j;
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            p.valueEnd = semi < 0 ? n : semi;
            p.value = s.mid(j, p.valueEnd - j);
            i = semi < 0 ? n : semi + 1;
        }
        out.push_back(p);
    }
    return out;
}
bool isPassword(const QString& key) {
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
}
} // namespace

QString connectionStringValue(const QString& connectString, const QString& key) {
    for (const Pair& p : pairs(connectString))
        if (p.key.compare(key, Qt::CaseInsensitive) == 0) {
            // A braced value is taken as written, as the driver takes it.
            if (p.braced) return p.value;
            QByteArray raw = p.value.toUtf8();
            // The driver writes a blank of a password as + in its completed string.
            if (isPassword(p.key)) raw.replace('+', ' ');
            return QUrl::fromPercentEncoding(raw);
        }
    return {};
}

QString maskConnectionString(const QString& connectString) {
    QString out = connectString;
    const auto ps = pairs(connectString);
    // Replace from the end so earlier positions stay valid.
    for (auto it = ps.rbegin(); it != ps.rend(); ++it) {
        if (isPassword(it->key))
            out.replace(it->valueStart, it->valueEnd - it->valueStart, QStringLiteral("******"));
    }
    return out;
}

} // namespace ado
