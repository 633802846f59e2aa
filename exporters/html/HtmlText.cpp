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

void AppendHtmlText(QByteArray& out, QByteArrayView utf8) {
    // Bytes that may start something to replace: the markup characters, the C0 controls and
    // DEL, and the lead bytes of the C1 controls (C2) and of the noncharacters (EF, F0-F4).
    bool plain = true;
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '&' || b == '<' || b == '>' || b == '"' || b < 0x20 || b == 0x7F || b == 0xC2 || b == 0xEF || b >= 0xF0) {
            plain = false;
            break;
        }
    }
    if (plain) out.append(utf8);
    else out.append(HtmlText(QString::fromUtf8(utf8)).toUtf8());
}

} // namespace Markwen
