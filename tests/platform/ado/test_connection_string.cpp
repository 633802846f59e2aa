// Connection strings: brace quoting, key lookup ignoring case with decoding, password masking.
#include "platform/ado/Ado.h"
#include <gtest/gtest.h>

// Braces are added when a value holds a semicolon or a closing brace, or starts with an opening
// one. Inside them only the closing brace is doubled, so a}b becomes {a}}b} while {x becomes {{x}.
TEST(ConnectionString, QuotesValuesThatWouldEndThePair) {
    EXPECT_EQ(ado::connectionValue("plain"), "plain");
    EXPECT_EQ(ado::connectionValue("a;b"), "{a;b}");
    EXPECT_EQ(ado::connectionValue("a}b"), "{a}}b}");
    EXPECT_EQ(ado::connectionValue("{x"), "{{x}");
}

TEST(ConnectionString, PasswordsAreAlwaysBracedAndAwkwardUserNamesGoToTheLibraryOption) {
    // Without braces, + and %41 would be decoded on reading; the braces keep them literal.
    EXPECT_EQ(ado::connectionPassword("a+b%41"), "{a+b%41}");
    EXPECT_EQ(ado::connectionPassword("x}};y"), "{x}}}};y}");
    EXPECT_EQ(ado::connectionPassword(""), "{}");
    EXPECT_EQ(ado::connectionUser("bob"), "UID=bob");
    EXPECT_EQ(ado::connectionUser("a{b}c"), "UID=a{b}c");   // the driver copies it as written
    EXPECT_EQ(ado::connectionUser("se;mi"), "pqopt={user='se;mi'}");
    // Two layers of quoting meet here: the quote and the backslash each get a backslash for the
    // inner value, then the closing brace is doubled for the outer braces.
    EXPECT_EQ(ado::connectionUser("{o'k\\}"), "pqopt={user='{o\\'k\\\\}}'}");
    EXPECT_EQ(ado::connectionUser(" lead"), "pqopt={user=' lead'}");
    // a braced value is read as written, an unbraced password as the driver writes it
    EXPECT_EQ(ado::connectionStringValue("PWD={a%41+b}", "PWD"), "a%41+b");
    // Decoding must be a single pass: %2B gives a plus that stays, while the written plus becomes
    // a space.
    EXPECT_EQ(ado::connectionStringValue("PWD=a%2B+b", "PWD"), "a+ b");
    // the driver's completed string writes a user name with ';' unquoted
    const QString completed = "DSN=d;UID=se;mi;PWD=p%3bw;pqopt={user='se;mi'};X=1";
    EXPECT_EQ(ado::connectionStringValue(completed, "UID"), "se;mi");
    EXPECT_EQ(ado::connectionStringValue(completed, "PWD"), "p;w");
    // The semicolon inside the braced option is no separator, so the key after it is still found.
    EXPECT_EQ(ado::connectionStringValue(completed, "X"), "1");
    EXPECT_EQ(ado::maskConnectionString(completed), "DSN=d;UID=se;mi;PWD=******;pqopt={user='se;mi'};X=1");
}

TEST(ConnectionString, LooksUpKeysIgnoringCaseAndDecodes) {
    // PWD and Pw2 are separate keys. The first is braced, so only its doubled brace is undone; the
    // second is unbraced, so %3B is decoded to a semicolon.
    const QString s = "DSN=demo;UID=bob;PWD={p;w}}d};ReadOnly=0;Protocol=7.4;SERVER=/tmp/sock;Pw2=a%3Bb";
    EXPECT_EQ(ado::connectionStringValue(s, "READONLY"), "0");
    EXPECT_EQ(ado::connectionStringValue(s, "protocol"), "7.4");
    EXPECT_EQ(ado::connectionStringValue(s, "pwd"), "p;w}d");
    EXPECT_EQ(ado::connectionStringValue(s, "PW2"), "a;b");
    EXPECT_EQ(ado::connectionStringValue(s, "SERVER"), "/tmp/sock");
    // A missing key reads as empty text and raises nothing.
    EXPECT_EQ(ado::connectionStringValue(s, "missing"), "");
}

TEST(ConnectionString, MasksEveryPasswordWhateverItsForm) {
    struct Case { QString in, out; };
    // The mask has the same length for every password, and the key keeps its own spelling. A
    // trailing semicolon stays, and none is added when the password comes last.
    const Case cases[] = {
        {"DSN=a;UID=b;PWD=secret;X=1", "DSN=a;UID=b;PWD=******;X=1"},
        {"DSN=a;pwd={se;c}}ret};X=1", "DSN=a;pwd=******;X=1"},
        {"DSN=a;Password=s%3Be%25c;", "DSN=a;Password=******;"},
        {"PWD=last", "PWD=******"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ado::maskConnectionString(c.in), c.out) << c.in.toStdString();
        EXPECT_FALSE(ado::maskConnectionString(c.in).contains("se")) << c.in.toStdString();
    }
}
