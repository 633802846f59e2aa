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

namespace {
struct Pair { QString key, value; qsizetype valueStart, valueEnd; };

// Splits the string into pairs, honouring braced values ({a;b}} c}).
std::vector<Pair> pairs(const QString& s) {
    std::vector<Pair> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0) break;
        Pair p;
        p.key = s.mid(i, eq - i).trimmed();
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
} // namespace

QString connectionStringValue(const QString& connectString, const QString& key) {
    for (const Pair& p : pairs(connectString))
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return QUrl::fromPercentEncoding(p.value.toUtf8());
    return {};
}

QString maskConnectionString(const QString& connectString) {
    QString out = connectString;
    const auto ps = pairs(connectString);
    // Replace from the end so earlier positions stay valid.
    for (auto it = ps.rbegin(); it != ps.rend(); ++it) {
        if (it->key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
            it->key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
            out.replace(it->valueStart, it->valueEnd - it->valueStart, QStringLiteral("******"));
    }
    return out;
}

} // namespace ado
