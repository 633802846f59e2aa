// KxUtils::Encrypt and Decrypt shift each character by the key character the rule picks,
// wrapping within 8 bits, and undo each other.
#include "TestEnv.h"
#include "utilities/KxUtils.h"
#include <gtest/gtest.h>

namespace {
QString codes(std::initializer_list<int> list) {
    QString s;
    for (int c : list) s += QChar(c);
    return s;
}
} // namespace

TEST(KxCipher, TableOfTexts) {
    auto& kx = KxUtils::instance();
    struct Case {
        QString text, key, encrypted;
    } cases[] = {
        {"abc", "", "abc"},
        {"", "key", ""},
        // One key character: every text character uses it.
        {"abc", codes({1}), "bcd"},
        // Two: the first text character takes the key's second, then its first, then its second.
        {"AAA", codes({1, 2}), codes({'A' + 2, 'A' + 1, 'A' + 2})},
        // Three: positions 1, 2, 3, 4 take key characters 2, 3, 1, 2.
        {"AAAA", codes({1, 2, 3}), codes({'A' + 2, 'A' + 3, 'A' + 1, 'A' + 2})},
        // Sums of 256 or more wrap.
        {codes({250, 10}), codes({5, 10}), codes({4, 15})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kx.Encrypt(c.text, c.key), c.encrypted) << c.text.toStdString();
        EXPECT_EQ(kx.Decrypt(c.encrypted, c.key), c.text) << c.text.toStdString();
    }
    // Differences below 0 wrap the other way.
    EXPECT_EQ(kx.Decrypt(codes({3}), codes({10})), codes({249}));
}

TEST(KxCipher, RoundTripOfLongAndHighTexts) {
    auto& kx = KxUtils::instance();
    QString text;
    for (int i = 0; i < 40000; ++i) text += QChar(i % 256);
    const QString key = QString::fromLatin1("s\xe9kr\xeat");
    const QString enc = kx.Encrypt(text, key);
    EXPECT_EQ(enc.size(), text.size());
    EXPECT_NE(enc, text);
    EXPECT_EQ(kx.Decrypt(enc, key), text);
}
