// The version text split for the browsers' datasource frames and a column's Length box, as
// tables of cases.
#include "CatalogText.h"
#include <gtest/gtest.h>

// Every row goes through ColumnLengthText with a type name and a raw length. Just the exact name
// "numeric" is unpacked into precision and scale; other types show the number as it stands.
TEST(CatalogText, LengthDecodesNumericPrecisionAndSignedScale) {
    // Packs precision above bit 16 and an 11-bit two's complement scale below it, then adds 4.
    // mod(10, 2) is 655360 + 2 + 4 = 655366, the number the "Numeric" row shows undecoded. For
    // mod(5, -2) the scale bits are 2046, so a decoder must extend the sign to get -2 back.
    const auto mod = [](int precision, int scale) { return ((static_cast<long long>(precision) << 16) | (scale & 0x7ff)) + 4; };
    const struct { const char* type; long long length; const char* shown; } cases[] = {
        {"numeric", mod(10, 2), "10,2"},
        {"numeric", mod(5, -2), "5,-2"},
        {"numeric", mod(3, -1000), "3,-1000"},
        {"numeric", mod(1000, 1000), "1000,1000"},
        {"numeric", mod(2, 5), "2,5"},
        {"numeric", 0, ""},    // declared without precision
        {"numeric", -1, ""},
        {"varchar", 20, "20"},
        {"int4", 4, "4"},
        {"text", 0, "0"},
        {"Numeric", mod(10, 2), "655366"},   // only the type named exactly
    };
    for (const auto& c : cases) EXPECT_EQ(basMisc::ColumnLengthText(c.type, c.length), c.shown) << c.type << " " << c.length;
}

TEST(CatalogText, VersionSplitsIntoReleasePlatformCompiler) {
    // Platform and compiler are optional, each on its own: a text without " on " or ", compiled by
    // " leaves that part empty. Commas and parentheses inside the release or the compiler do not
    // split it.
    const struct { const char* v; const char* dbms; const char* platform; const char* compiler; } cases[] = {
        {"PostgreSQL 15.4 on x86_64-pc-linux-gnu, compiled by gcc 12.2.0, 64-bit", "PostgreSQL 15.4", "x86_64-pc-linux-gnu",
         "gcc 12.2.0, 64-bit"},
        {"PostgreSQL 7.1.3 on i686-pc-linux-gnu, compiled by GCC 2.96", "PostgreSQL 7.1.3", "i686-pc-linux-gnu", "GCC 2.96"},
        {"PostgreSQL 16devel", "PostgreSQL 16devel", "", ""},
        {"PostgreSQL 9 on sparc", "PostgreSQL 9", "sparc", ""},
        {"PostgreSQL 15.4 (Debian 15.4-2) on x86_64-pc-linux-gnu, compiled by gcc (Debian 12.2.0-14) 12.2.0, 64-bit",
         "PostgreSQL 15.4 (Debian 15.4-2)", "x86_64-pc-linux-gnu", "gcc (Debian 12.2.0-14) 12.2.0, 64-bit"},
        {"PostgreSQL 12, compiled by cc", "PostgreSQL 12", "", "cc"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const basMisc::VersionParts p = basMisc::SplitVersion(QString::fromLatin1(c.v));
        EXPECT_EQ(p.dbms, c.dbms) << c.v;
        EXPECT_EQ(p.platform, c.platform) << c.v;
        EXPECT_EQ(p.compiler, c.compiler) << c.v;
    }
}

