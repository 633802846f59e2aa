// Settings: defaults of a first run, the start-up reads into the program's variables, the
// numeric "equals 1" rule, and no password ever stored.
#include "Settings.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "platform/registry/Registry.h"
#include <QDir>
#include <gtest/gtest.h>

namespace reg = platform::registry;

// Checks the path from the registry through ReadSetting and ReadSettings to the global variables,
// and the refusal to store passwords on the way back. Tests that use the registry first create a
// RegistryFolder, so that they start without stored values. ReadSettings copies values only when
// called, so a test writes to the registry first and looks at the variables afterwards.
TEST(Settings, FirstRunDefaults) {
    testenv::RegistryFolder folder;
    // The variables start as the opposite of their defaults, so the checks can pass only if
    // ReadSettings really assigns them.
    basGlobal::gLogging = true;
    basGlobal::gMaskPassword = false;
    basGlobal::gButtonBar = basGlobal::gSQLPane = false;
    basMisc::ReadSettings();
    EXPECT_FALSE(basGlobal::gLogging);
    EXPECT_TRUE(basGlobal::gMaskPassword);
    EXPECT_EQ(basGlobal::gLogFile, QDir::home().filePath(QStringLiteral("Corvane.log")));
    EXPECT_TRUE(basGlobal::gButtonBar);
    EXPECT_TRUE(basGlobal::gSQLPane);
    using namespace basMisc::settings;
    EXPECT_EQ(basMisc::ReadSetting(ButtonBarPos), QStringLiteral("3"));
    EXPECT_EQ(basMisc::ReadSetting(SQLPanePos), QStringLiteral("2"));
    EXPECT_EQ(basMisc::ReadSetting(DataSource), QStringLiteral("Not Found"));
    EXPECT_EQ(basMisc::ReadSetting(Printer), QStringLiteral("Not Found"));
    EXPECT_EQ(basMisc::ReadSetting(RecordsetViewer), QStringLiteral("Screen"));
    EXPECT_EQ(basMisc::ReadSetting(Username), basMisc::ReadSetting(Username).toLower());
}

TEST(Settings, EqualsOneIsNumeric) {
    // The text is compared as a number, so 001 and 1.0 count as on. Text that is no number,
    // including the Not Found default, is off, and so are other numbers such as 2 and -1.
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"1", true}, {"001", true}, {"1.0", true}, {"0", false}, {"2", false},
                 {"yes", false}, {"", false}, {"Not Found", false}, {"-1", false}};
    for (const auto& c : cases) EXPECT_EQ(basMisc::EqualsOne(QString::fromLatin1(c.text)), c.on) << c.text;
}

TEST(Settings, StoredValuesReachTheVariables) {
    testenv::RegistryFolder folder;
    auto key = reg::Key::create(reg::Hive::CurrentUser, QStringLiteral("Software\\Corvane"));
    // Stored as a number, not a string, to show that both registry types can be read.
    key->setDWord(QStringLiteral("Logging"), 1);          // a number reads as "001": on
    key->setString(QStringLiteral("Mask Password"), QStringLiteral("0"));
    key->setString(QStringLiteral("Log File"), QStringLiteral("/tmp/elsewhere.log"));
    key->setString(QStringLiteral("Button Bar"), QStringLiteral("2"));   // anything but 1 is off
    key->setString(QStringLiteral("SQL Pane"), QStringLiteral("0"));
    basMisc::ReadSettings();
    EXPECT_TRUE(basGlobal::gLogging);
    EXPECT_FALSE(basGlobal::gMaskPassword);
    EXPECT_EQ(basGlobal::gLogFile, QStringLiteral("/tmp/elsewhere.log"));
    EXPECT_FALSE(basGlobal::gButtonBar);
    EXPECT_FALSE(basGlobal::gSQLPane);
}

TEST(Settings, PasswordsAreNeverStored) {
    testenv::RegistryFolder folder;
    for (const char* name : {"Password", "PWD", "password"}) {
        // The default is an empty text, yet reading gives Not Found; had the write gone through,
        // it would give secret.
        const basMisc::Setting s{name, [] { return QVariant(QString()); }};
        basMisc::WriteSetting(s, QStringLiteral("secret"));
        EXPECT_EQ(basMisc::ReadSetting(s), QStringLiteral("Not Found")) << name;
    }
    // The name contains the word Password but is stored all the same, so the refusal must not go
    // by part of a name.
    basMisc::WriteSetting(basMisc::settings::MaskPassword, QStringLiteral("0"));
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::MaskPassword), QStringLiteral("0"));
    QFile hive(reg::hiveFile(reg::Hive::CurrentUser));
    // The raw file is searched in case a value was written under some other name. It has to open,
    // or the search would pass on no data at all.
    ASSERT_TRUE(hive.open(QIODevice::ReadOnly));
    EXPECT_FALSE(hive.readAll().contains("secret"));
}
