// Hive files hold to the registry-export text form: values of every type survive a write and a
// read, hand-edited files in that form are read, and names ignore case but keep their spelling.
#include "TestEnv.h"
#include "platform/registry/Registry.h"
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace reg = platform::registry;
using reg::Hive;

namespace {

// Compares what keys report with the text on disk, in both directions: values set through a key
// are looked up as lines in the file, and text written straight to the file is read back through
// keys. The remaining tests stay with keys and check name matching, deletion and hives that refuse
// new keys. An unreadable file gives empty text here, which then fails the header check.
QByteArray fileText(Hive h) {
    QFile f(reg::hiveFile(h));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, since WriteOnly alone truncates in Qt. The folder must already exist. A
// failed open ends only this helper, not the calling test.
void writeFile(Hive h, const QByteArray& text) {
    QFile f(reg::hiveFile(h));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(RegistryFormat, EveryTypeRoundTripsAndIsWrittenInExportForm) {
    testenv::RegistryFolder folder;
    const auto key = reg::Key::create(Hive::CurrentUser, "Software\\Corvane");
    ASSERT_TRUE(key);
    // The data is the raw stored bytes, and string data includes its closing zero: "%H" becomes
    // 25,48,00. A string is written in quotes only when that form can hold it, so "abc" without
    // the zero and text with a line break both fall back to hex(1). The multi-string a, b ends
    // each item with a zero and the list with one more: 61,00,62,00,00.
    struct Case {
        QString name;
        quint32 type;
        QByteArray data;
        QByteArray line;   // how the file writes it
    } cases[] = {
        {"", reg::type::String, reg::stringData("default"), "@=\"default\""},
        {"Quote \"and\" slash", reg::type::String, reg::stringData("C:\\dir\\\"x\""),
         "\"Quote \\\"and\\\" slash\"=\"C:\\\\dir\\\\\\\"x\\\"\""},
        {"Answer", reg::type::DWord, reg::dwordData(42), "\"Answer\"=dword:0000002a"},
        {"Bytes", reg::type::Binary, QByteArray("\x0a\xff", 2), "\"Bytes\"=hex:0a,ff"},
        {"NoData", reg::type::Binary, QByteArray(), "\"NoData\"=hex:"},
        {"Unterminated", reg::type::String, QByteArray("abc"), "\"Unterminated\"=hex(1):61,62,63"},
        {"Expand", reg::type::ExpandString, reg::stringData("%H"), "\"Expand\"=hex(2):25,48,00"},
        {"Multi", reg::type::MultiString, reg::multiStringData({"a", "b"}), "\"Multi\"=hex(7):61,00,62,00,00"},
        {"Lines", reg::type::String, reg::stringData("one\ntwo"), "\"Lines\"=hex(1):6f,6e,65,0a,74,77,6f,00"},
        {"Unicode", reg::type::String, reg::stringData(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f")),
         "\"Unicode\"=\"Gr\xc3\xbc\xc3\x9f\""},
    };
    // All values are written before the file is read, so later writes must also have kept the
    // earlier lines.
    for (const auto& c : cases) ASSERT_TRUE(key->setValue(c.name, c.type, c.data)) << c.name.toStdString();

    const QByteArray text = fileText(Hive::CurrentUser);
    EXPECT_TRUE(text.startsWith("REGEDIT4\n")) << text.constData();
    // The parent key gets a section of its own although only the child was named in create.
    EXPECT_TRUE(text.contains("\n[HKEY_CURRENT_USER\\Software]\n"));
    EXPECT_TRUE(text.contains("\n[HKEY_CURRENT_USER\\Software\\Corvane]\n"));
    for (const auto& c : cases) {
        // The line breaks on both sides make this match a whole line, not part of a longer one.
        EXPECT_TRUE(text.contains("\n" + c.line + "\n")) << c.line.constData() << "\n" << text.constData();
        const auto v = key->value(c.name);
        ASSERT_TRUE(v) << c.name.toStdString();
        EXPECT_EQ(v->type, c.type) << c.name.toStdString();
        // Bytes are compared, so a lost or added closing zero would show.
        EXPECT_EQ(v->data, c.data) << c.name.toStdString();
    }
    // The empty name is the key's default value, written as @ in the file.
    EXPECT_EQ(key->stringValue("").value_or("?"), "default");
    EXPECT_EQ(key->dwordValue("answer").value_or(0), 42u);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(reg::hiveFile(Hive::CurrentUser)).constData(), &st), 0);
    // Only the owner may read or write the file; the mask drops the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RegistryFormat, HandEditedFileIsRead) {
    testenv::RegistryFolder folder;
    QDir().mkpath(reg::registryFolder());
    // Collects the liberties a hand-edited file may take: CRLF line ends, a comment, the short
    // hive name HKLM, spaces around the equals sign, a continued hex line, "=-" to delete a value,
    // "[-" to delete a key, and other letter case in key names and in DWORD.
    writeFile(Hive::LocalMachine,
              "REGEDIT4\r\n"
              "; written by hand\r\n"
              "\r\n"
              "[HKLM\\Software\\Corvane]\r\n"
              "\"Psql Path\" = \"/usr/bin/psql\"\r\n"
              "@=\"top\"\r\n"
              "\"Long\"=hex:01,02,\\\r\n"
              "  03,04\r\n"
              "\"Gone\"=\"x\"\r\n"
              "\"Gone\"=-\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Removed]\r\n"
              "[-HKEY_LOCAL_MACHINE\\Software\\Removed]\r\n"
              "[hkey_local_machine\\SOFTWARE\\corvane\\Sub]\r\n"
              "\"n\"=DWORD:FF\r\n");
    const auto key = reg::Key::open(Hive::LocalMachine, "software\\CORVANE");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->stringValue("psql path").value_or("?"), "/usr/bin/psql");
    EXPECT_EQ(key->stringValue("").value_or("?"), "top");
    // The backslash joins both lines, giving four bytes in one value.
    EXPECT_EQ(key->value("Long")->data, QByteArray("\x01\x02\x03\x04"));
    EXPECT_FALSE(key->value("Gone"));
    EXPECT_FALSE(reg::Key::open(Hive::LocalMachine, "Software\\Removed"));
    // The spelling of the first appearance stays.
    EXPECT_EQ(reg::Key::open(Hive::LocalMachine, "Software")->subkeyNames(), QStringList{"Corvane"});
    EXPECT_EQ(key->subkeyNames(), QStringList{"Sub"});
    // Fewer than eight digits are accepted: FF reads as 255.
    EXPECT_EQ(key->openSubkey("SUB")->dwordValue("N").value_or(0), 255u);
}

TEST(RegistryFormat, NamesIgnoreCaseAndKeepTheirSpelling) {
    testenv::RegistryFolder folder;
    const auto key = reg::Key::create(Hive::CurrentUser, "Software\\Corvane");
    ASSERT_TRUE(key->setString("Log File", "a"));
    ASSERT_TRUE(key->setString("Other", "b"));
    ASSERT_TRUE(key->setString("LOG FILE", "c"));   // replaces in place
    const auto values = key->values();
    ASSERT_EQ(values.size(), 2);
    // The value's data changed to "c", but its name and its first position stay.
    EXPECT_EQ(values[0].name, "Log File");
    EXPECT_EQ(key->stringValue("log file").value_or("?"), "c");
    ASSERT_TRUE(reg::Key::create(Hive::CurrentUser, "SOFTWARE\\corvane\\Sub"));
    EXPECT_EQ(reg::Key::open(Hive::CurrentUser)->subkeyNames(), QStringList{"Software"});
    EXPECT_TRUE(key->deleteValue("OTHER"));
    // The value went with the line above, so a second delete reports false.
    EXPECT_FALSE(key->deleteValue("Other"));
}

TEST(RegistryFormat, KeysDeleteAndUnstoredHivesStayEmpty) {
    testenv::RegistryFolder folder;
    ASSERT_TRUE(reg::Key::create(Hive::ClassesRoot, "Corvane_Exporter.Plainor\\Clsid"));
    EXPECT_FALSE(reg::deleteKey(Hive::ClassesRoot, "Corvane_Exporter.Plainor"));   // has a subkey
    EXPECT_TRUE(reg::Key::open(Hive::ClassesRoot, "Corvane_Exporter.Plainor\\Clsid"));
    // This mode removes the key together with the subkey that blocked the plain delete above.
    EXPECT_TRUE(reg::deleteKey(Hive::ClassesRoot, "Corvane_Exporter.Plainor", reg::DeleteMode::WithSubkeys));
    EXPECT_FALSE(reg::Key::open(Hive::ClassesRoot, "Corvane_Exporter.Plainor"));
    EXPECT_FALSE(reg::deleteKey(Hive::ClassesRoot, "Missing"));
    // An empty path means the hive itself, which cannot be deleted.
    EXPECT_FALSE(reg::deleteKey(Hive::ClassesRoot, ""));

    // A key deleted after it was opened refuses further writes rather than coming back.
    const auto k = reg::Key::create(Hive::ClassesRoot, "Temp");
    ASSERT_TRUE(reg::deleteKey(Hive::ClassesRoot, "Temp"));
    EXPECT_FALSE(k->setString("x", "y"));
    EXPECT_FALSE(reg::Key::open(Hive::ClassesRoot, "Temp"));

    // The root of such a hive can be opened, but creating a key under it fails and, as checked
    // below, leaves no file behind.
    EXPECT_TRUE(reg::Key::open(Hive::Users));
    EXPECT_FALSE(reg::Key::create(Hive::Users, "Anything"));
    EXPECT_FALSE(reg::Key::open(Hive::CurrentConfig)->subkeyAt(0));
    EXPECT_FALSE(reg::Key::create(Hive::CurrentUser, "a\\\\b"));   // empty component
    EXPECT_FALSE(QFileInfo::exists(reg::registryFolder() + "/HKEY_USERS.reg"));
}
