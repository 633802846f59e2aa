// Subkeys and values enumerate in the order they were first created (or first appear in a
// hand-edited file), and that order survives every rewrite of the file.
#include "TestEnv.h"
#include "platform/registry/Registry.h"
#include <QFile>
#include <gtest/gtest.h>

namespace reg = platform::registry;
using reg::Hive;

namespace {
QStringList byIndex(const reg::Key& k) {
    QStringList names;
    for (int i = 0; auto n = k.subkeyAt(i); ++i) names << *n;
    return names;
}
} // namespace

TEST(RegistryOrder, CreationOrderSurvivesRewrites) {
    testenv::RegistryFolder folder;
    const auto root = reg::Key::create(Hive::CurrentUser, "Software\\Corvane");
    for (const char* n : {"Zeta", "alpha", "Mid", "beta"}) ASSERT_TRUE(root->createSubkey(n));
    const QStringList order{"Zeta", "alpha", "Mid", "beta"};
    EXPECT_EQ(byIndex(*root), order);
    EXPECT_FALSE(root->subkeyAt(4));
    EXPECT_FALSE(root->subkeyAt(-1));

    // Writing into keys, deleting values and adding new keys elsewhere rewrite the file.
    ASSERT_TRUE(root->openSubkey("Mid")->setString("v2", "2"));
    ASSERT_TRUE(root->openSubkey("Mid")->setString("v1", "1"));
    ASSERT_TRUE(root->openSubkey("alpha")->createSubkey("inner"));
    ASSERT_TRUE(reg::Key::create(Hive::CurrentUser, "Software\\Other"));
    ASSERT_TRUE(root->openSubkey("Mid")->setString("V2", "two"));
    EXPECT_EQ(byIndex(*root), order);
    const auto mid = root->openSubkey("Mid");
    EXPECT_EQ(mid->valueAt(0)->name, "v2");
    EXPECT_EQ(mid->valueAt(1)->name, "v1");
    EXPECT_FALSE(mid->valueAt(2));
    EXPECT_EQ(byIndex(*reg::Key::open(Hive::CurrentUser, "Software")), (QStringList{"Corvane", "Other"}));

    // A deleted key that comes back goes to the end.
    ASSERT_TRUE(reg::deleteKey(Hive::CurrentUser, "Software\\Corvane\\Zeta"));
    ASSERT_TRUE(root->createSubkey("Zeta"));
    EXPECT_EQ(byIndex(*root), (QStringList{"alpha", "Mid", "beta", "Zeta"}));
}

TEST(RegistryOrder, HandEditedOrderIsKeptByLaterWrites) {
    testenv::RegistryFolder folder;
    QDir().mkpath(reg::registryFolder());
    {
        QFile f(reg::hiveFile(Hive::ClassesRoot));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A subkey named before its parent's own section still counts from its first mention.
        f.write("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\b.Two\\Clsid]\n@=\"{2}\"\n\n[HKEY_CLASSES_ROOT\\a.One]\n"
                "[HKEY_CLASSES_ROOT\\b.Two]\n\"x\"=\"1\"\n[HKEY_CLASSES_ROOT\\c.Three]\n");
    }
    const auto root = reg::Key::open(Hive::ClassesRoot);
    const QStringList order{"b.Two", "a.One", "c.Three"};
    EXPECT_EQ(byIndex(*root), order);
    ASSERT_TRUE(reg::Key::create(Hive::ClassesRoot, "a.One\\Clsid")->setString("", "{1}"));
    EXPECT_EQ(byIndex(*root), order);
    EXPECT_EQ(reg::Key::open(Hive::ClassesRoot, "b.Two\\Clsid")->stringValue("").value_or("?"), "{2}");
}
