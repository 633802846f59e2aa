// The reply of a remote command: packets joined into whole lines, both streams in the order
// their lines completed, and the clean-up of status bytes and line breaks.
#include "controls/rexec/ReplyBuffer.h"
#include <gtest/gtest.h>

namespace {

// One call of append(): the bytes of one packet and the stream they came on.
struct Arrival {
    ReplyBuffer::Stream stream;
    QByteArray data;
};

struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
    const char* cleaned;   // nullptr: nothing visible came back
};

// Feeds the packets in the order given. finish() must come before text(), as it brings in a last
// line that never got its line feed, such as "done" or "err2" in the cases below.
QString run(const std::vector<Arrival>& arrivals) {
    ReplyBuffer b;
    for (const Arrival& a : arrivals) b.append(a.stream, a.data);
    b.finish();
    return b.text();
}

constexpr auto O = ReplyBuffer::Output;
constexpr auto E = ReplyBuffer::Errors;

} // namespace

TEST(ReplyBuffer, JoinsAndCleans) {
    // Data with a zero byte is given with its length, because a QByteArray made from a plain
    // literal ends at the first NUL and would be empty here. In the case with both streams, out1
    // completes first, then err1, then "ou" and "t2" join to out2, and err2 is completed only by
    // finish().
    const std::vector<Case> cases = {
        {"one word and a line feed", {{O, QByteArray("\0hello\n", 7)}}, "hello"},
        {"a line split over two packets stays one line", {{O, QByteArray("\0ab", 3)}, {O, "c\n"}}, "abc"},
        {"one visible character", {{O, QByteArray("\0x\n", 3)}}, "x"},
        {"only blanks and line feeds", {{O, QByteArray("\0 \n\n \t\n", 7)}}, nullptr},
        {"nothing at all", {}, nullptr},
        {"only the status byte", {{O, QByteArray(1, '\0')}}, nullptr},
        {"CR LF line ends, a lone CR dropped", {{O, "a\r\nb\rc\r\n"}}, "a\r\nbc"},
        {"leading and trailing empty lines cut, inner ones kept", {{O, "\n\nfirst\n\nlast\n\n\n"}}, "first\r\n\r\nlast"},
        {"the refusal's status byte 1 is dropped", {{O, "\1Login incorrect.\n"}}, "Login incorrect."},
        {"unfinished last line kept", {{O, "done"}}, "done"},
        {"error lines between output lines, by completion",
         {{O, "out1\nou"}, {E, "err1\n"}, {O, "t2\n"}, {E, "err2"}}, "out1\r\nerr1\r\nout2\r\nerr2"},
        {"a partial output line does not take in an error line", {{O, "abc"}, {E, "oops\n"}, {O, "def\n"}},
         "oops\r\nabcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString reply = run(c.arrivals);
        // For a reply without visible text only HasVisibleText() is checked; what CleanReply()
        // makes of it is left open.
        if (!c.cleaned) {
            EXPECT_FALSE(HasVisibleText(reply));
        } else {
            EXPECT_TRUE(HasVisibleText(reply));
            EXPECT_EQ(CleanReply(reply), QString::fromLatin1(c.cleaned));
        }
    }
}

TEST(ReplyBuffer, MultiByteCharacterSplitBetweenPackets) {
    // "é" in UTF-8 is C3 A9; the packets break between the two bytes
    ReplyBuffer b;
    // The first packet ends with C3 and the second starts with A9. Decoded packet by packet,
    // neither byte would be a valid character, so the bytes have to be joined before they become
    // text.
    b.append(O, QByteArray("caf\xC3", 4));
    b.append(O, QByteArray("\xA9\n", 2));
    b.finish();
    // The expected text holds only where the local 8-bit encoding is UTF-8; elsewhere the same two
    // bytes stand for other characters.
    if (QString::fromLocal8Bit("\xC3\xA9") != QString::fromUtf8("\xC3\xA9")) GTEST_SKIP() << "locale is not UTF-8";
    EXPECT_EQ(CleanReply(b.text()), QString::fromUtf8("caf\xC3\xA9"));
}

TEST(ReplyBuffer, SizeCountsUnfinishedLines) {
    ReplyBuffer b;
    b.append(O, "12345\n");
    b.append(E, "678");
    // Six bytes with the line feed on one stream and three unfinished ones on the other make 9,
    // without a call of finish().
    EXPECT_EQ(b.size(), 9);
    b.clear();
    EXPECT_EQ(b.size(), 0);
    EXPECT_TRUE(b.text().isEmpty());
}
