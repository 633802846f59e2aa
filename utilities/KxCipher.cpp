// KxUtils::Encrypt and Decrypt: a repeating-key additive shift of 8-bit character codes.
// This is obfuscation, not encryption: anyone with the text can recover it without the key.
// Nothing may keep a password or other secret with it.
#include "KxUtils.h"

namespace {

// Characters are taken in the 8-bit Latin-1 code page; one outside it counts as "?", as the
// code-page conversion of the platform gives.
int code8(QChar c) { return c.unicode() <= 0xFF ? c.unicode() : '?'; }

QString shift(const QString& text, const QString& key, int direction) {
    if (key.isEmpty()) return text;
    const qsizetype L = key.size();
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype j = 0; j < text.size(); ++j) {
        // Position i = j + 1 uses the key's character (i mod L) + 1, that is index (j + 1) mod L.
        const int k = code8(key[(j + 1) % L]);
        out[j] = QChar(ushort(((code8(text[j]) + direction * k) % 256 + 256) % 256));
    }
    return out;
}

} // namespace

QString KxUtils::Encrypt(const QString& szText, const QString& szPassword) const { return shift(szText, szPassword, +1); }

QString KxUtils::Decrypt(const QString& szText, const QString& szPassword) const { return shift(szText, szPassword, -1); }
