#include "SqlWindowNumber.h"
#include "platform/forms/Forms.h"

namespace basMisc {
namespace {
// The leading digits as a number, 0 when there are none (an edited caption's number still reads).
int leadingNumber(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace()) ++i;
    const qsizetype start = i;
    while (i < s.size() && s.at(i).isDigit()) ++i;
    return s.mid(start, i - start).toInt();
}
} // namespace

int NextSQLWindowNumber(const QStringList& captions) {
    // The number of each SQL window read from its caption; the new window takes the lowest
    // number none of them has, so two windows never share one ("SQL - 2", "SQL - 1" -> 3).
    QList<int> used;
    for (const QString& caption : captions) {
        if (!caption.startsWith(QLatin1String("SQL - "))) continue;
        QString number = caption.mid(6);
        if (caption.contains(QLatin1Char('('))) {
            const qsizetype blank = caption.indexOf(QLatin1Char(' '), 6);
            if (blank >= 0) number = caption.mid(6, blank - 6);
        }
        used << leadingNumber(number);
    }
    int n = 1;
    while (used.contains(n)) ++n;
    return n;
}

QStringList LoadedWindowCaptions() {
    QStringList out;
    for (QWidget* w : forms::Forms()) out << w->windowTitle();
    return out;
}

} // namespace basMisc
