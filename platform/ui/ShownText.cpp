#include "ShownText.h"
#include <algorithm>

namespace ui {

QString ShownText(const QString& text, qsizetype limit, int lines) {
    qsizetype cut = std::min(limit, text.size());
    for (qsizetype at = 0, n = 0; at < cut; ++at) {
        if (text[at] == QLatin1Char('\n') && ++n == lines) {
            cut = at;
            break;
        }
    }
    if (cut == text.size()) return text;
    // never half of a surrogate pair
    if (cut > 0 && text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut) + QStringLiteral(" ... [%1 more characters]").arg(text.size() - cut);
}

} // namespace ui
