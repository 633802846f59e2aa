// KxUtils system facts come from the running machine in the forms callers show (sizes with
// two decimals and a unit, versions as major.minor), missing facts come back empty,
// "Unknown" or "Not Found", and log-off and shut-down requests are refused unless a handler
// is installed.
#include "TestEnv.h"
#include "utilities/KxUtils.h"
#include "utilities/SizeText.h"
#include <QSysInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {
// True only if the pattern covers the text from start to end. The group keeps the anchors around
// the whole pattern even when it has alternatives at its top level.
bool matches(const QString& text, const char* pattern) {
    return QRegularExpression(QString("^(?:%1)$").arg(pattern)).match(text).hasMatch();
}
} // namespace

// The unit changes at exactly 1024, so 1023 stays in b and 1536 becomes 1536 / 1024 = 1.50 Kb.
// Scaling stops at Tb, where the value simply goes on growing.
TEST(KxSystem, FormatSizeScalesBy1024) {
    struct Case {
        double bytes;
        const char* value;
        const char* unit;
    } cases[] = {
        {0, "0.00", "b"},
        {500, "500.00", "b"},
        {1023, "1023.00", "b"},
        {1024, "1.00", "Kb"},
        {1536, "1.50", "Kb"},
        {127.48 * 1024 * 1024, "127.48", "Mb"},
        {1024.0 * 1024 * 1024, "1.00", "Gb"},
        {1024.0 * 1024 * 1024 * 1024 * 3, "3.00", "Tb"},
        {1024.0 * 1024 * 1024 * 1024 * 2048, "2048.00", "Tb"},   // no unit beyond Tb
    };
    for (const auto& c : cases) {
        const auto [value, unit] = ostrel::formatSize(c.bytes);
        EXPECT_EQ(value, c.value) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

TEST(KxSystem, HostUserAndVersion) {
    auto& kx = KxUtils::instance();
    EXPECT_EQ(kx.WinHostName(), QSysInfo::machineHostName());
    EXPECT_EQ(kx.ResolveIPAddress("localhost"), "127.0.0.1");
    // The .invalid top-level domain is reserved and does not resolve, so this holds with or
    // without a network.
    EXPECT_EQ(kx.ResolveIPAddress("no-such-host.invalid"), "");
    EXPECT_EQ(kx.ResolveIPAddress(""), "");
    const QString ip = kx.WinIPAddress();
    // An empty text is accepted because the machine running the tests may have no address to
    // report.
    EXPECT_TRUE(ip.isEmpty() || matches(ip, R"(\d+\.\d+\.\d+\.\d+)")) << ip.toStdString();
    const QString domain = kx.WinDomainName();
    EXPECT_FALSE(domain.isEmpty());
    EXPECT_FALSE(domain.startsWith('.'));

    // The expected name comes from the account of the effective user id, so the check does not
    // depend on environment variables such as USER.
    const passwd* pw = getpwuid(geteuid());
    ASSERT_TRUE(pw);
    EXPECT_EQ(kx.WinUserName(), QString::fromLocal8Bit(pw->pw_name));

    EXPECT_EQ(kx.WinName(), "Linux");
    EXPECT_TRUE(matches(kx.WinVer(), R"(\d+\.\d+)")) << kx.WinVer().toStdString();
    EXPECT_TRUE(matches(kx.WinBuild(), R"(\d+)")) << kx.WinBuild().toStdString();
    EXPECT_FALSE(kx.WinInfo().startsWith(' '));

    // The record must agree with the single members, so that callers see the same facts whichever
    // way they ask.
    const auto os = kx.GetOSInfo();
    EXPECT_EQ(os.Platform, kx.WinName());
    EXPECT_EQ(os.Version, kx.WinVer());
    EXPECT_EQ(os.Build, kx.WinBuild());
    EXPECT_EQ(os.Info, kx.WinInfo());
    for (const QString& f : {os.RegName, os.RegCompany, os.ProductID, os.ProductKey}) EXPECT_EQ(f, "Unknown");
}

TEST(KxSystem, InventoryRecords) {
    auto& kx = KxUtils::instance();
    const auto mem = kx.GetMemoryInfo();
    // The unit follows the number without a space, as in "127.48Mb".
    for (const QString& f : {mem.TotalPhysical, mem.AvailablePhysical, mem.TotalPageFile, mem.AvailablePageFile,
                             mem.TotalVirtual, mem.AvailableVirtual})
        EXPECT_TRUE(matches(f, R"(\d+\.\d\d(b|Kb|Mb|Gb|Tb))")) << f.toStdString();

    const auto cpus = kx.GetCPUInfo();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(cpus.isEmpty());
    for (const auto& c : cpus) {
        // The speed has at least three digits, or the word "Unknown"; MHz follows in both cases.
        EXPECT_TRUE(matches(c.Speed, R"((\d{3,}|Unknown)MHz)")) << c.Speed.toStdString();
        EXPECT_FALSE(c.Identifier.isEmpty());
        EXPECT_FALSE(c.VendorID.isEmpty());
    }
    const auto sys = kx.GetSystemInfo();
    EXPECT_FALSE(sys.Architecture.isEmpty());
    EXPECT_FALSE(sys.BiosVendor.isEmpty());

    EXPECT_TRUE(kx.GetSoftwareList().isEmpty());
    EXPECT_TRUE(kx.GetProcessList(0).isEmpty());
    EXPECT_EQ(kx.KillProcess(12345), 1);
}

TEST(KxSystem, DiskInfo) {
    auto& kx = KxUtils::instance();
    // "C" is the name for the root file system, so the record's path is "/" and not the letter.
    const auto root = kx.GetDiskInfo("C");
    EXPECT_NE(root.VolumeType, "Invalid Drive");
    EXPECT_EQ(root.RootPath, "/");
    EXPECT_FALSE(root.FileSystemType.isEmpty());
    EXPECT_GT(root.MaxFileNameLength, 0);
    EXPECT_GT(root.SizeTotalRaw.toULongLong(), 0u);
    EXPECT_LE(root.SizeFreeRaw.toULongLong(), root.SizeTotalRaw.toULongLong());
    const auto [value, unit] = ostrel::formatSize(root.SizeTotalRaw.toDouble());
    // The value and unit must be what formatSize makes of the raw byte count, so the shown size
    // and the raw size cannot drift apart.
    EXPECT_EQ(root.SizeTotalVal.toString(), value);
    EXPECT_EQ(root.SizeTotalUnit, unit);
    EXPECT_EQ(kx.GetDiskInfo("/").RootPath, "/");

    // An unused letter, an empty name, a path that is no mount point, and "C:" with its colon are
    // all refused. The size then stays an invalid QVariant, which a caller can tell from a size of
    // 0.
    for (const char* none : {"Q", "", "/no/such/mount", "C:"}) {
        const auto d = kx.GetDiskInfo(none);
        EXPECT_EQ(d.VolumeType, "Invalid Drive") << none;
        EXPECT_FALSE(d.SizeTotalRaw.isValid());
        EXPECT_TRUE(d.SizeTotalUnit.isEmpty());
        EXPECT_TRUE(d.RootPath.isEmpty());
    }
}

// The handler receives 0 for log-off, 1 for shut-down and 2 for reboot, plus 4 when the second
// argument is true; a forced reboot is therefore 2 + 4 = 6.
TEST(KxSystem, ExitWindowsRefusesByDefaultAndCodesRequests) {
    auto& kx = KxUtils::instance();
    EXPECT_EQ(kx.ExitWindows(KxUtils::exReboot, true), 0);   // built-in handler refuses

    QList<int> requested;
    // The handler belongs to the class, not to one instance, and this one refers to the local
    // list. It has to be replaced before the list goes out of scope.
    KxUtils::setExitRequestHandler([&](int code) { requested << code; return true; });
    EXPECT_EQ(kx.ExitWindows(KxUtils::exReboot, true), 1);
    EXPECT_EQ(kx.ExitWindows(KxUtils::exReboot, false), 1);
    EXPECT_EQ(kx.ExitWindows(KxUtils::exLogoff, false), 1);
    EXPECT_EQ(kx.ExitWindows(KxUtils::exShutdown, true), 1);
    // A type outside the known ones is refused before the handler is asked, so five calls leave
    // four codes in the list.
    EXPECT_EQ(kx.ExitWindows(KxUtils::ExitType(4), false), 0);
    EXPECT_EQ(requested, (QList<int>{6, 2, 0, 5}));
    KxUtils::setExitRequestHandler([](int) { return false; });
    EXPECT_EQ(kx.ExitWindows(KxUtils::exLogoff, false), 0);
    // An empty handler ends the test's own one, so that it does not stay in force for tests that
    // run later in this process.
    KxUtils::setExitRequestHandler({});
}
