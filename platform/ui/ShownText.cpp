/*
 * Cuts a long text to a prefix bounded by characters and lines and notes how many characters were
 * left out.
 */
#include "ShownText.h"
#include <algorithm>

namespace ui {

QString ShownText(const QString& text, qsizetype limit, int lines) { return ShownText(text, text.size(), limit, lines); }

QString ShownText(const QString& head, qsizetype total, qsizetype limit, int lines) {
    qsizetype cut = std::min(limit, head.size());
    for (qsizetype at = 0, n = 0; at < cut; ++at) {
        if (head[at] == QLatin1Char('\n') && ++n == lines) {
            cut = at;
            break;
        }
    }
    // Compared with total, not head.size(), so a head kept whole still gets the note when more
    // text exists.
    if (cut == total) return head;
    // never half of a surrogate pair
    if (cut > 0 && head[cut - 1].isHighSurrogate()) --cut;
    return head.left(cut) + QStringLiteral(" ... [%1 more characters]").arg(total - cut);
}

} // namespace ui
