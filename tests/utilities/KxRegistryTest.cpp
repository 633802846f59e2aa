// KxUtils registry members answer in their text forms: numbers with at least three digits,
// binary as hex, strings less their terminator, the default or "Not Found" for anything
// missing, and they never fail.
#include "TestEnv.h"
#include "platform/registry/Registry.h"
#include "utilities/KxUtils.h"
#include <gtest/gtest.h>

namespace reg = platform::registry;

namespace {
// Short name for the per-user hive, where the tests in this file store most of their values.
constexpr auto HKCU = KxUtils::HKEY_CURRENT_USER;
const QString kSection = "Software\\Corvane";

// Reads a value through the registry layer rather than through RegRead, so that the stored type
// and bytes can be checked without the text forms. The result is nullopt when the key cannot be
// opened or has no such value.
std::optional<reg::Value> stored(const QString& name) {
    const auto k = reg::Key::open(reg::Hive::CurrentUser, kSection);
    return k ? k->value(name) : std::nullopt;
}
} // namespace

// The values are put in place with reg::Key::setValue, not with RegWrite, so a failure here points
// at RegRead alone. This also allows data that is not well formed, such as a string without its
// terminator.
TEST(KxRegistry, RegReadGivesEachTypeInItsTextForm) {
    testenv::RegistryFolder folder;
    const auto key = reg::Key::create(reg::Hive::CurrentUser, kSection);
    // RegRead drops the last byte of string data without looking at it, so "abc" without a
    // terminator reads as "ab", and the five bytes of the multi-string a, b read as four
    // characters. The last two rows mark the size limit: 2047 bytes with the terminator are read,
    // while 2048 bytes give "Not Found".
    struct Case {
        const char* name;
        quint32 type;
        QByteArray data;
        QString expected;
    } cases[] = {
        {"two", reg::type::DWord, reg::dwordData(2), "002"},
        {"zero", reg::type::DWord, reg::dwordData(0), "000"},
        {"big", reg::type::DWord, reg::dwordData(1234), "1234"},
        {"largest", reg::type::DWord, reg::dwordData(0xFFFFFFFFu), "4294967295"},
        {"bytes", reg::type::Binary, QByteArray("\x0a\xff", 2), "0AFF"},
        {"nobytes", reg::type::Binary, QByteArray(), ""},
        {"text", reg::type::String, reg::stringData("hello"), "hello"},
        {"unterminated", reg::type::String, QByteArray("abc"), "ab"},
        {"empty", reg::type::String, QByteArray(1, '\0'), ""},
        {"nodata", reg::type::String, QByteArray(), ""},
        {"multi", reg::type::MultiString, reg::multiStringData({"a", "b"}), QString::fromLatin1("a\0b\0", 4)},
        {"fits", reg::type::String, QByteArray(2046, 'x') + '\0', QString(2046, 'x')},
        {"toolong", reg::type::String, QByteArray(2047, 'x') + '\0', "Not Found"},
    };
    // Storing is asserted, since a read of a value that was not stored would say nothing about
    // RegRead.
    for (const auto& c : cases) ASSERT_TRUE(key->setValue(c.name, c.type, c.data));
    for (const auto& c : cases) EXPECT_EQ(KxUtils::instance().RegRead(HKCU, kSection, c.name), c.expected) << c.name;
}

TEST(KxRegistry, RegReadOfMissingValueGivesDefaultOrNotFound) {
    testenv::RegistryFolder folder;
    KxUtils::instance().RegWrite(HKCU, kSection, "present", KxUtils::ValString, "x");
    auto& kx = KxUtils::instance();
    // The first section exists and lacks the value, while the second does not exist at all.
    // RegRead must answer the same for both.
    for (const QString& section : {kSection, QString("Software\\Missing")}) {
        EXPECT_EQ(kx.RegRead(HKCU, section, "absent"), "Not Found");
        // An empty text as the default counts as no default, whereas the number 0 below is a real
        // default and comes back as "0".
        EXPECT_EQ(kx.RegRead(HKCU, section, "absent", ""), "Not Found");
        EXPECT_EQ(kx.RegRead(HKCU, section, "absent", 3), "3");
        EXPECT_EQ(kx.RegRead(HKCU, section, "absent", 0), "0");
        EXPECT_EQ(kx.RegRead(HKCU, section, "absent", "x"), "x");
    }
    // Hives that hold nothing, and codes that are no hive, go the same way as a missing value: the
    // default if there is one, otherwise "Not Found".
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_DYN_DATA, "", "x", "d"), "d");
    EXPECT_EQ(kx.RegRead(KxUtils::RegHives(0x12345678), "", "x"), "Not Found");
    KxUtils own;   // a private instance sees the same store
    EXPECT_EQ(own.RegRead(HKCU, kSection, "present"), "x");
}

// Each row is checked twice, once as stored type and bytes and once as the text RegRead gives
// back. An error that writing and reading share would therefore still show in the stored bytes.
TEST(KxRegistry, RegWriteStoresTypesAndConversions) {
    testenv::RegistryFolder folder;
    auto& kx = KxUtils::instance();
    // DWord input is first turned into a number. Halves go to the even neighbour, so 2.5 is stored
    // as 2 and 3.5 as 4; -1 keeps its 32 bits and reads back as 4294967295. Text that is no
    // number, and 99999999999, which is beyond 32 bits, are stored as 0. ValNull drops the value
    // it is given and stores no bytes.
    struct Case {
        const char* name;
        KxUtils::InTypes type;
        QVariant value;
        quint32 storedType;
        QByteArray storedData;
        QString readBack;
    } cases[] = {
        {"s", KxUtils::ValString, "x", reg::type::String, QByteArray("x\0", 2), "x"},
        {"n", KxUtils::ValString, 5, reg::type::String, QByteArray("5\0", 2), "5"},
        {"d12", KxUtils::ValDWord, "12", reg::type::DWord, reg::dwordData(12), "012"},
        {"dabc", KxUtils::ValDWord, "abc", reg::type::DWord, reg::dwordData(0), "000"},
        {"d2.5", KxUtils::ValDWord, 2.5, reg::type::DWord, reg::dwordData(2), "002"},
        {"d3.5", KxUtils::ValDWord, 3.5, reg::type::DWord, reg::dwordData(4), "004"},
        {"dneg", KxUtils::ValDWord, -1, reg::type::DWord, reg::dwordData(0xFFFFFFFFu), "4294967295"},
        {"dhuge", KxUtils::ValDWord, "99999999999", reg::type::DWord, reg::dwordData(0), "000"},
        // Each further kind keeps its own type code and a terminator, so it reads back whole.
        {"x", KxUtils::ValXString, "abc", reg::type::ExpandString, QByteArray("abc\0", 4), "abc"},
        {"m", KxUtils::ValMultiString, QStringList{"a", "b"}, reg::type::MultiString, QByteArray("a\0b\0\0", 5),
         QString::fromLatin1("a\0b\0", 4)},
        {"b", KxUtils::ValBinary, QByteArray("\x01\xfe", 2), reg::type::Binary, QByteArray("\x01\xfe", 2), "01FE"},
        {"z", KxUtils::ValNull, "ignored", reg::type::None, QByteArray(), ""},
    };
    for (const auto& c : cases) kx.RegWrite(HKCU, kSection, c.name, c.type, c.value);
    for (const auto& c : cases) {
        const auto v = stored(c.name);
        // This must be an assertion that ends the test, because the next lines dereference v.
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->type, c.storedType) << c.name;
        EXPECT_EQ(v->data, c.storedData) << c.name;
        EXPECT_EQ(kx.RegRead(HKCU, kSection, c.name), c.readBack) << c.name;
    }
    // Overwriting changes the type too; unstored hives take nothing and say nothing.
    kx.RegWrite(HKCU, kSection, "s", KxUtils::ValDWord, 7);
    // The value held the string "x" before. The three-digit form shows that the type was replaced
    // along with the data.
    EXPECT_EQ(kx.RegRead(HKCU, kSection, "s"), "007");
    kx.RegWrite(KxUtils::HKEY_USERS, kSection, "s", KxUtils::ValString, "x");
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_USERS, kSection, "s"), "Not Found");
}

// Covers walking through subkeys and values by index, then deletion. The later steps build on the
// keys made at the start, so their order matters.
TEST(KxRegistry, EnumerationAndDeletion) {
    testenv::RegistryFolder folder;
    auto& kx = KxUtils::instance();
    constexpr auto HKCR = KxUtils::HKEY_CLASSES_ROOT;
    // Writing to a path creates the keys along it, so this one call makes both the
    // Corvane_Exporter.Plainor key and its Clsid subkey. The empty name addresses the key's
    // default value.
    kx.RegWrite(HKCR, "Corvane_Exporter.Plainor\\Clsid", "", KxUtils::ValString, "{1}");
    kx.RegWrite(HKCR, "Other.Thing", "", KxUtils::ValString, "x");
    kx.RegWrite(HKCR, "Corvane_Exporter.Markwen\\Clsid", "", KxUtils::ValString, "{2}");

    QStringList names;
    // The loop has no upper bound and relies on RegGetSubkey answering NotFound for the first
    // index past the end.
    for (int i = 0;; ++i) {
        const QString n = kx.RegGetSubkey(HKCR, "", i);
        if (n == KxUtils::NotFound) break;
        names << n;
    }
    // Subkeys come in the order they were created, not by alphabet: Markwen was made last and
    // stands after Other.Thing. Only direct children are listed, so Clsid does not appear.
    EXPECT_EQ(names, (QStringList{"Corvane_Exporter.Plainor", "Other.Thing", "Corvane_Exporter.Markwen"}));
    EXPECT_EQ(kx.RegGetSubkey(HKCR, "", 3), "Not Found");
    EXPECT_EQ(kx.RegGetSubkey(HKCR, "", -1), "Not Found");
    EXPECT_EQ(kx.RegGetSubkey(HKCR, "Missing", 0), "Not Found");

    kx.RegWrite(HKCU, kSection, "Name", KxUtils::ValString, "value");
    kx.RegWrite(HKCU, kSection, "Count", KxUtils::ValDWord, 3);
    // The answer is a list of type code, name and text, with 1 for a string and 4 for a DWord. The
    // text has the same form as from RegRead, so 3 becomes "003".
    EXPECT_EQ(kx.RegReadAll(HKCU, kSection, 0), (QVariantList{1, "Name", "value"}));
    EXPECT_EQ(kx.RegReadAll(HKCU, kSection, 1), (QVariantList{4, "Count", "003"}));
    const QVariantList past = kx.RegReadAll(HKCU, kSection, 2);
    // Past the last value the list still has three entries, with type 0 and "Not Found" as the
    // text. The size is asserted because the entries are then taken by index.
    ASSERT_EQ(past.size(), 3);
    EXPECT_EQ(past[0].toInt(), 0);
    EXPECT_EQ(past[2].toString(), "Not Found");
    EXPECT_EQ(kx.RegReadAll(HKCU, "Software\\Missing", 0)[2].toString(), "Not Found");

    // Deleting what is not there changes nothing; a key with subkeys stays.
    EXPECT_EQ(kx.RegDelValue(HKCU, kSection, "Nothing"), "");
    EXPECT_EQ(kx.RegDelValue(HKCU, "Software\\Missing", "Name"), "");
    EXPECT_EQ(kx.RegDelSubkey(HKCR, "Missing"), "");
    // Plainor still has its Clsid subkey, so it must survive. RegDelSubkey returns an empty text
    // whether or not it deleted anything, which is why the state is read back afterwards.
    EXPECT_EQ(kx.RegDelSubkey(HKCR, "Corvane_Exporter.Plainor"), "");
    EXPECT_EQ(kx.RegGetSubkey(HKCR, "", 0), "Corvane_Exporter.Plainor");
    EXPECT_EQ(kx.RegRead(HKCU, kSection, "Name"), "value");

    // The value was written as "Name"; deletion finds it without regard to case.
    EXPECT_EQ(kx.RegDelValue(HKCU, kSection, "NAME"), "");
    EXPECT_EQ(kx.RegRead(HKCU, kSection, "Name"), "Not Found");
    // The child has to go first, because the parent can be deleted only once it has no subkeys.
    EXPECT_EQ(kx.RegDelSubkey(HKCR, "Corvane_Exporter.Plainor\\Clsid"), "");
    EXPECT_EQ(kx.RegDelSubkey(HKCR, "Corvane_Exporter.Plainor"), "");
    // The remaining subkeys move up, so index 0 now names what was at index 1. A caller that
    // deletes while counting upwards would skip keys.
    EXPECT_EQ(kx.RegGetSubkey(HKCR, "", 0), "Other.Thing");
}
