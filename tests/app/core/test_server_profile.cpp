// The server profile: version parsing and what it decides for 7.x and modern servers.
#include "ServerProfile.h"
#include "TestEnv.h"
#include "platform/ado/Ado.h"
#include <gtest/gtest.h>

TEST(ServerProfile, ParsesVersionTexts) {
    // The minor is a whole number, not a decimal fraction: 15.18 gives 18. A third component is
    // dropped (7.0.3 gives 7 and 0), and "16devel" gives 16 with minor 0.
    struct Case { const char* text; bool ok; int major, minor; };
    const Case cases[] = {
        {"PostgreSQL 7.0.3 on i686-pc-linux-gnu, compiled by gcc 2.95.2", true, 7, 0},
        {"PostgreSQL 7.1 on i386-unknown-freebsd4.3", true, 7, 1},
        {"PostgreSQL 15.18 (Debian 15.18-0+deb12u1) on x86_64-pc-linux-gnu", true, 15, 18},
        {"PostgreSQL 16devel on x86_64", true, 16, 0},
        {"something else", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both start at zero for each row, because the rejected text expects 0 and 0. Kept outside
        // the loop, they would still hold 16 from the row before.
        int maj = 0, min = 0;
        EXPECT_EQ(ServerProfile::parseVersion(c.text, maj, min), c.ok) << c.text;
        EXPECT_EQ(maj, c.major) << c.text;
        EXPECT_EQ(min, c.minor) << c.text;
    }
}

// Needs a running server of major version 15, since the version is compared exactly.
TEST(ServerProfile, ReadsTheLoggedOnServer) {
    testenv::TestDatabase db("profile");
    ado::Connection c;
    c.Open(db.connectString());
    const ServerProfile p = ServerProfile::read(c);
    EXPECT_EQ(p.major, 15);
    EXPECT_TRUE(p.modern());
    EXPECT_TRUE(p.standardConformingStrings);
    // PostgreSQL gives user objects OIDs from 16384 up, so 16383 is the last one reserved for the
    // system.
    EXPECT_EQ(p.lastSystemOid, 16383u);
    EXPECT_TRUE(p.versionText.startsWith("PostgreSQL 15"));
}

// Which catalogue path each release takes: "modern" (8 and later) is not one catalogue.
TEST(ServerProfile, CataloguePathsByRelease) {
    struct Case { int major, minor; bool modern, identify, regclass, sequence; };
    const Case cases[] = {
        {7, 1, false, false, false, false},
        {8, 4, true, false, false, false},
        {9, 2, true, false, false, false},
        {9, 3, true, true, false, false},
        {9, 4, true, true, true, false},
        {9, 6, true, true, true, false},
        {10, 0, true, true, true, true},
        {15, 4, true, true, true, true},
    };
    for (const auto& c : cases) {
        // Only major and minor are filled in, so the four answers must follow from these two. The
        // 9.x rows need the minor as well: 9.2 and 9.3 differ in hasIdentifyObject, 9.3 and 9.4 in
        // hasToRegclass.
        ServerProfile p;
        p.major = c.major;
        p.minor = c.minor;
        const std::string v = std::to_string(c.major) + "." + std::to_string(c.minor);
        EXPECT_EQ(p.modern(), c.modern) << v;
        EXPECT_EQ(p.hasIdentifyObject(), c.identify) << v;
        EXPECT_EQ(p.hasToRegclass(), c.regclass) << v;
        EXPECT_EQ(p.hasPgSequence(), c.sequence) << v;
    }
}
