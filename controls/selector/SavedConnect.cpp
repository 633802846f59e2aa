// Dropping the PWD and PASSWORD pairs of a KEY=value;... string, braced values included.
#include "SavedConnect.h"
#include <QStringList>

namespace pickwen {

QString connectStringWithoutPassword(const QString& connectString) {
    const QString& s = connectString;
    QStringList kept;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        qsizetype j = i;
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq >= 0) {
            j = eq + 1;
            if (j < n && s[j] == QLatin1Char('{')) {
                // A braced value runs to the first single "}" ("}}" is a brace inside it).
                for (++j; j < n; ++j) {
                    if (s[j] != QLatin1Char('}')) continue;
                    if (j + 1 < n && s[j + 1] == QLatin1Char('}')) { ++j; continue; }
                    ++j;
                    break;
                }
            }
        }
        qsizetype semi = s.indexOf(QLatin1Char(';'), j);
        if (semi < 0) semi = n;
        const QString pair = s.mid(i, semi - i);
        const QString key = eq >= 0 && eq < semi ? s.mid(i, eq - i).trimmed() : pair.trimmed();
        if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) != 0 &&
            key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) != 0 && !pair.isEmpty())
            kept << pair;
        i = semi + 1;
    }
    QString out = kept.join(QLatin1Char(';'));
    if (!out.isEmpty() && connectString.endsWith(QLatin1Char(';'))) out += QLatin1Char(';');
    return out;
}

} // namespace pickwen
