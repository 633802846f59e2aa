#include "HtmlText.h"
#include <QList>

namespace Markwen {

namespace {
// Controls other than tab, line feed, form feed and carriage return, and the noncharacters.
bool forbidden(char32_t c) {
    if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D;
    if (c >= 0x7F && c <= 0x9F) return true;
    if (c >= 0xFDD0 && c <= 0xFDEF) return true;
    return (c & 0xFFFE) == 0xFFFE;
}
} // namespace

QString HtmlText(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    const QList<uint> chars = text.toUcs4();
    for (const uint u : chars) {
        const char32_t c = u;
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if (forbidden(c)) out += QChar(0xFFFD);
            else out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

} // namespace Markwen
