// KxUtils profile members read and write INI files by the platform's rules: names without
// regard to case, the first match, the default for empty or missing values, other lines kept.
#include "TestEnv.h"
#include "utilities/KxUtils.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(KxProfile, IniReadFollowsTheProfileRules) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("test.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n[First]\r\n  Name = spaced value  \r\nEmpty=\r\nQuoted=\"in quotes\"\r\n"
                "Eq=a=b\r\nname=second\r\n[ other ]\r\nKey=1\r\n[first]\r\nLater=x\r\n"
                "Long=" + QByteArray(300, 'y') + "\r\n");
    }
    auto& kx = KxUtils::instance();
    struct Case {
        QString section, setting, expected;
    } cases[] = {
        {"First", "Name", "spaced value"},
        {"FIRST", "name", "spaced value"},     // the first of two
        {"First", "Empty", "dflt"},            // empty counts as missing
        {"First", "Missing", "dflt"},
        {"First", "Quoted", "in quotes"},
        {"First", "Eq", "a=b"},
        {"Other", "KEY", "1"},
        {"First", "Later", "dflt"},            // only the first section of a name is read
        {"Nowhere", "Name", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kx.IniRead(ini, c.section, c.setting, "dflt").toString(), c.expected)
            << c.section.toStdString() << "/" << c.setting.toStdString();
    EXPECT_EQ(kx.IniRead(dir.filePath("none.ini"), "First", "Name", "dflt").toString(), "dflt");
    EXPECT_EQ(kx.IniRead(ini, "First", "Missing", "").toString(), "");
}

TEST(KxProfile, IniWriteChangesOneLineAndKeepsTheRest) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("sub/new.ini");
    auto& kx = KxUtils::instance();
    EXPECT_EQ(kx.IniWrite(ini, "Main", "A", "1"), 1);
    EXPECT_EQ(kx.IniWrite(ini, "Main", "B", "2"), 1);
    EXPECT_EQ(kx.IniWrite(ini, "Second", "C", "3"), 1);
    EXPECT_EQ(readAll(ini), "[Main]\nA=1\nB=2\n\n[Second]\nC=3\n");
    EXPECT_EQ(kx.IniWrite(ini, "main", "a", "changed"), 1);
    EXPECT_EQ(kx.IniWrite(ini, "Main", "D", ""), 1);
    EXPECT_EQ(readAll(ini), "[Main]\nA=changed\nB=2\nD=\n\n[Second]\nC=3\n");
    EXPECT_EQ(kx.IniRead(ini, "Main", "A", "").toString(), "changed");

    // What would not read back as the same one setting is refused.
    EXPECT_EQ(kx.IniWrite(ini, "Main", "E", "x\n[Evil]\nF=1"), 0);
    EXPECT_EQ(kx.IniWrite(ini, "Main", "G=H", "x"), 0);
    EXPECT_EQ(kx.IniWrite(ini, "Ma]in", "G", "x"), 0);
    EXPECT_EQ(kx.IniWrite(ini, "", "G", "x"), 0);
    EXPECT_EQ(kx.IniRead(ini, "Evil", "F", "none").toString(), "none");

    // A file named without a folder lives in the user's configuration folder.
    EXPECT_EQ(kx.IniWrite("plain.ini", "S", "K", "v"), 1);
    EXPECT_TRUE(QFile::exists(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("corvane/plain.ini")));
    EXPECT_EQ(kx.IniRead("plain.ini", "S", "K", "").toString(), "v");

    // CR LF files stay CR LF.
    const QString dos = dir.filePath("dos.ini");
    {
        QFile f(dos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\r\nA=1\r\n");
    }
    EXPECT_EQ(kx.IniWrite(dos, "S", "B", "2"), 1);
    EXPECT_EQ(readAll(dos), "[S]\r\nA=1\r\nB=2\r\n");
}

TEST(KxProfile, LongValuesAreCut) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("long.ini");
    auto& kx = KxUtils::instance();
    ASSERT_EQ(kx.IniWrite(ini, "S", "K", QString(300, 'y')), 1);
    EXPECT_EQ(kx.IniRead(ini, "S", "K", "").toString(), QString(254, 'y'));
}
