// A damaged hive file never crashes a reader: it is reported once, read as empty, and kept
// beside the hive before the next write; a file changed by someone else is read anew.
#include "TestEnv.h"
#include "platform/err/Err.h"
#include "platform/registry/Registry.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace reg = platform::registry;
using reg::Hive;

namespace {

// Puts broken, altered or unreadable content in a hive's place behind the registry's back, then
// reads and writes through keys to see how it copes. The damage tests go in a fixed order: spoil
// the file, read and count the log lines, then write and look for the copy set aside with
// ".corrupt-" in its name. Each test has its own registry folder, so files from one never reach
// another.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so an
// instance must not be copied or moved. The destructor installs an empty sink rather than the
// earlier one, so captures must not be nested.
struct LogCapture {
    QStringList lines;
    LogCapture() { platform::setLogSink([this](const QString& l) { lines << l; }); }
    ~LogCapture() { platform::setLogSink({}); }
};

} // namespace

TEST(RegistryDamage, DamagedFileIsReadAsEmptyAndKeptBeforeTheNextWrite) {
    testenv::RegistryFolder folder;
    // The file is written directly below, before any registry call could have made the folder.
    QDir().mkpath(reg::registryFolder());
    const QString file = reg::hiveFile(Hive::CurrentUser);
    // Each entry breaks one rule: an unclosed quote, no header, a value before any key, a key of
    // another hive, nine dword digits where eight fit, a non-hex digit, a continuation running
    // into a section, a byte that is not UTF-8, and a file of zero bytes.
    const QByteArray damaged[] = {
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Corvane]\n\"Log File\"=\"unclosed\n",
        "no header\n[HKEY_CURRENT_USER\\Software]\n",
        "REGEDIT4\n\"value\"=\"outside any key\"\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"n\"=dword:123456789\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"n\"=hex:0g\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"n\"=hex:01,\\\n[HKEY_CURRENT_USER\\T]\n",
        QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\S\xff]\n"),
        QByteArray(5000, '\0'),
    };
    for (const QByteArray& text : damaged) {
        SCOPED_TRACE(text.left(60).constData());
        writeFile(file, text);
        // A fresh capture for each text, so the count below covers this file alone.
        LogCapture log;
        EXPECT_FALSE(reg::Key::open(Hive::CurrentUser, "Software"));
        // The hive's root opens even when its file is damaged; it just has nothing in it.
        EXPECT_FALSE(reg::Key::open(Hive::CurrentUser)->subkeyAt(0));
        EXPECT_FALSE(reg::Key::open(Hive::CurrentUser)->value("n"));
        EXPECT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();   // once, not per read

        // Copies from earlier rounds are removed so that exactly one is expected below.
        for (const QString& old : QDir(reg::registryFolder()).entryList({"*.corrupt-*"})) QFile::remove(reg::registryFolder() + "/" + old);
        ASSERT_TRUE(reg::Key::create(Hive::CurrentUser, "Software\\Corvane")->setString("New", "1"));
        const QStringList kept = QDir(reg::registryFolder()).entryList({"HKEY_CURRENT_USER.reg.corrupt-*"});
        ASSERT_EQ(kept.size(), 1);
        QFile copy(reg::registryFolder() + "/" + kept[0]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), text);
        EXPECT_EQ(reg::Key::open(Hive::CurrentUser, "Software\\Corvane")->stringValue("New").value_or("?"), "1");
    }
}

TEST(RegistryDamage, ChangesByOthersAreSeenAtOnce) {
    testenv::RegistryFolder folder;
    const auto key = reg::Key::create(Hive::CurrentUser, "Software\\Corvane");
    ASSERT_TRUE(key->setString("A", "1"));
    EXPECT_EQ(key->stringValue("A").value_or("?"), "1");
    // Rewritten in place with the same size, as an editor might.
    const QString file = reg::hiveFile(Hive::CurrentUser);
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    QByteArray text = before.readAll();
    before.close();
    // Without this match the replacement would change nothing and the test would lose its meaning.
    ASSERT_TRUE(text.contains("\"A\"=\"1\""));
    text.replace("\"A\"=\"1\"", "\"A\"=\"2\"");
    writeFile(file, text);
    // The same key object, opened before the edit, must return the new value.
    EXPECT_EQ(key->stringValue("A").value_or("?"), "2");
    QFile::remove(reg::hiveFile(Hive::CurrentUser));
    EXPECT_FALSE(key->exists());
}

TEST(RegistryDamage, UnreadableHiveIsMovedAsideNotOverwritten) {
    testenv::RegistryFolder folder;
    const QString file = reg::hiveFile(Hive::ClassesRoot);
    ASSERT_TRUE(QDir().mkpath(file + "/inside"));   // something that cannot be read as a file
    LogCapture log;
    EXPECT_FALSE(reg::Key::open(Hive::ClassesRoot)->subkeyAt(0));
    EXPECT_FALSE(reg::Key::open(Hive::ClassesRoot, "inside"));
    // Two failed reads, one report.
    EXPECT_EQ(log.lines.size(), 1);
    ASSERT_TRUE(reg::Key::create(Hive::ClassesRoot, "Fresh"));
    EXPECT_EQ(reg::Key::open(Hive::ClassesRoot)->subkeyNames(), QStringList{"Fresh"});
    // What was moved aside is a directory, so the listing asks for directories.
    const QStringList kept = QDir(reg::registryFolder()).entryList({"HKEY_CLASSES_ROOT.reg.corrupt-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFileInfo(reg::registryFolder() + "/" + kept[0] + "/inside").isDir());
}
