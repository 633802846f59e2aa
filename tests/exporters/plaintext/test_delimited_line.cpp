// A line of delimited text: quoting, delimiters, the trailing delimiter and the substitution map.
#include "exporters/plaintext/DelimitedLine.h"
#include "exporters/plaintext/SubstitutionMap.h"
#include <gtest/gtest.h>

using namespace Plainor;

TEST(DelimitedLine, Cases) {
    const QString q = QStringLiteral("\"");
    struct Case {
        QStringList values;
        LineFormat format;
        QString line;
    } cases[] = {
        {{"1", "x", ""}, {q, ",", false}, R"("1","x","")"},
        {{"1", "x", ""}, {q, ",", true}, R"("1","x","",)"},
        {{"a", "b"}, {"", "::", false}, "a::b"},
        {{"a", "b"}, {"", "::", true}, "a::b::"},
        {{"a\tb"}, {"\t", ",", false}, "\ta\t\tb\t"},
        // a quote inside a value is doubled, so the value reads back as it was
        {{R"(say "hi")", "b"}, {q, ",", false}, R"("say ""hi""","b")"},
        {{"it's"}, {"'", ",", false}, "'it''s'"},
        // without quoting, only values that would break the line are enclosed
        {{"a,b", "c"}, {"", ",", false}, R"("a,b",c)"},
        {{"two\r\nlines", R"(q"t)", "plain"}, {"", ";", false}, "\"two\r\nlines\";\"q\"\"t\";plain"},
        {{"", ""}, {"", ",", false}, ","},
        // a delimiter above code 127 is cut whole, not by one byte of its UTF-8 form
        {{"a", "b"}, {"", QString(QChar(0xA7)), false}, QString::fromUtf8("a\u00A7b")},
        {{"ü", "é"}, {QString(QChar(0xB4)), ",", false}, QString::fromUtf8("\u00B4ü\u00B4,\u00B4é\u00B4")},
    };
    for (const auto& c : cases) EXPECT_EQ(delimitedLine(c.values, c.format), c.line) << c.line.toStdString();
}

TEST(SubstitutionMap, AppliesInOrderExactlyAndWithoutOverlaps) {
    SubstitutionMap m;
    EXPECT_TRUE(m.add("a", "b"));
    EXPECT_TRUE(m.add("b", "c"));
    EXPECT_FALSE(m.add("a", "z"));  // the search text is the key
    EXPECT_FALSE(m.add("", "z"));
    EXPECT_EQ(m.apply("ab"), "cc");
    EXPECT_EQ(m.apply("AB"), "AB");
    SubstitutionMap n;
    n.add("aa", "x");
    EXPECT_EQ(n.apply("aaa"), "xa");
}
