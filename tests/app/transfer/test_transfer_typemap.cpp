// The type map gives every ADO type a type the server accepts, keeps what the user stored, and
// its window offers exactly the column types the search path reaches.
#include "AppSession.h"
#include "TypeList.h"
#include "TypeMap.h"
#include "frmTypeMap.h"
#include "platform/forms/Forms.h"
#include "utilities/KxUtils.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace basMisc;
// The helpers and the window test share this key with the code under test. Each value below it is
// named after an ADO type and holds the server type chosen for it.
const QString TypeMapKey = QStringLiteral("Software\\Corvane\\Type Map");

namespace {
// Writes to the registry directly and not through TypeMapWrite, so lookups also meet values that
// were not written by the type map itself.
void store(const QString& name, const QString& type) {
    KxUtils::instance().RegWrite(KxUtils::HKEY_CURRENT_USER, TypeMapKey, name, KxUtils::ValString, type);
}
// An empty result can mean a missing value or a stored empty text. Checks that must tell the two
// apart read the registry with "absent" as the default.
QString stored(const QString& name) {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, TypeMapKey, name, QString());
}
} // namespace

TEST(TypeMap, LookupByCodeWithDefaultsAndStoredValues) {
    testenv::RegistryFolder registry;
    struct Case { int code; QString expected; };
    const Case defaults[] = {
        {0, "text"},     {2, "int2"},       {3, "int4"},      {6, "money"},    {7, "date"},
        {11, "bool"},    {19, "int4"},      {20, "int8"},     {64, "timestamp"}, {129, "char"},
        {135, "timestamp"}, {200, "varchar"}, {204, "bytea"}, {205, "bytea"},  {131, "text"},
        {1, "text"},     {-5, "text"},
    };
    // The defaults have to be checked before the first store, since a stored value takes
    // precedence. Even -5, which is no ADO type code, gets text and not an empty name.
    for (const Case& c : defaults) EXPECT_EQ(TypeMapLookup(c.code), c.expected) << c.code;

    store("Decimal", "numeric(12,2)");
    store("unsignedint", "int8");            // value names compare without case
    store("FileTime", "");                   // a row the window could not preset
    store("Numeric", "float8");              // not a mapped name: code 131 stays text
    // A stored type is returned with its modifiers, here the precision and scale. For code 64 the
    // stored text is empty, so the lookup falls back to the default timestamp.
    EXPECT_EQ(TypeMapLookup(14), "numeric(12,2)");
    EXPECT_EQ(TypeMapLookup(19), "int8");
    EXPECT_EQ(TypeMapLookup(64), "timestamp");
    EXPECT_EQ(TypeMapLookup(131), "text");

    // The lookup right after the write already returns the new type, so a change needs no restart
    // or reload to take effect.
    TypeMapWrite("VarChar", "text");
    EXPECT_EQ(stored("VarChar"), "text");
    EXPECT_EQ(TypeMapLookup(200), "text");
}

TEST(TypeMap, RowsAreTheAlphabeticalNamesWithoutUnsignedInt) {
    const QStringList rows = TypeMapRowNames();
    // The size is asserted because the calls to first, at(15) and last below need a filled list.
    ASSERT_EQ(rows.size(), 33);
    QStringList sorted = rows;
    // Case is ignored here because the rows are ordered that way; a plain comparison would put
    // every upper-case letter before the lower-case ones.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(rows, sorted);
    EXPECT_EQ(rows.first(), "BigInt");
    EXPECT_EQ(rows.at(15), "FileTime");
    EXPECT_EQ(rows.last(), "WChar");
    EXPECT_FALSE(rows.contains("UnsignedInt"));
    // The map has one entry more than the window has rows. UnsignedInt has no row, yet its code 19
    // can still be looked up and overridden in the registry.
    EXPECT_EQ(TypeMapEntries().size(), 34u);
}

TEST(TypeList, OffersColumnTypesOfTheSearchPathAndEveryDefaultIsOne) {
    testenv::Session s("typelist");
    // The enum mood is reachable and must be offered. Creating a table also creates a row type of
    // the same name, and the type in the schema hidden lies outside the search path; neither may
    // appear.
    s.db.psql("CREATE TYPE mood AS ENUM ('sad', 'ok');"
              "CREATE TABLE planted_row (a int);"
              "CREATE SCHEMA hidden; CREATE TYPE hidden.secret_kind AS ENUM ('x');");
    const QStringList names = TypeNames();
    for (const char* present : {"int4", "text", "timestamp", "bytea", "varchar", "mood", "char"})
        EXPECT_TRUE(names.contains(QLatin1String(present))) << present;
    for (const char* absent : {"_int4", "trigger", "void", "record", "planted_row", "secret_kind"})
        EXPECT_FALSE(names.contains(QLatin1String(absent))) << absent;
    QStringList sorted = names;
    // The order is that of the UTF-8 bytes, not of a locale, so the expected list is sorted by the
    // same rule.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(testenv::executed().last(), TypeListQuery());

    // Every default is offered, and a table made of one column of each is accepted.
    QStringList columns;
    int i = 0;
    for (const TypeMapEntry& e : TypeMapEntries()) {
        EXPECT_TRUE(names.contains(QLatin1String(e.defaultType))) << e.name;
        // Several entries share a default type, so the running number is what keeps the column
        // names unique, from c0 to c33.
        columns << QStringLiteral("c%1 %2").arg(i++).arg(QLatin1String(e.defaultType));
    }
    s.db.psql("CREATE TABLE all_defaults (" + columns.join(", ") + ")");
    // System columns have negative attnum values, so the condition leaves just the 34 declared
    // ones, one for each map entry.
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM pg_attribute WHERE attrelid = 'all_defaults'::regclass AND attnum > 0").trimmed(),
              "34");
}

TEST(TypeMapWindow, PresetsEveryRowAndSavesThemAll) {
    testenv::Session s("typemapwin");
    // Both values are stored before the window is loaded, because the rows take their presets from
    // the registry at that time.
    store("Currency", "lo");  // a type this server does not have
    store("Double", "numeric");
    // The window deletes itself after saving. The QPointer turns null at that moment, which lets
    // the test observe it without touching a dangling pointer.
    QPointer<frmTypeMap> w = new frmTypeMap;
    forms::Load(w);
    ASSERT_EQ(w->cboType.size(), 33);
    EXPECT_TRUE(testenv::logTexts().contains("Loading Form: frmTypeMap"));
    EXPECT_TRUE(testenv::logTexts().contains("Loading Type Definitions..."));
    const auto shown = [&](const char* name) {
        const int row = int(TypeMapRowNames().indexOf(QLatin1String(name)));
        EXPECT_EQ(w->Label1.at(row)->text(), QLatin1String(name));
        return w->cboType.at(row)->currentIndex() < 0 ? QStringLiteral("<none>") : w->cboType.at(row)->currentText();
    };
    EXPECT_EQ(shown("FileTime"), "timestamp");
    EXPECT_EQ(shown("VarBinary"), "bytea");
    EXPECT_EQ(shown("LongVarBinary"), "bytea");
    EXPECT_EQ(shown("Char"), "char");
    EXPECT_EQ(shown("Double"), "numeric");
    EXPECT_EQ(shown("Currency"), "<none>");
    QStringList entries;
    for (int i = 0; i < w->cboType[0]->count(); ++i) entries << w->cboType[0]->itemText(i);
    EXPECT_EQ(entries, TypeNames());

    const int integer = int(TypeMapRowNames().indexOf("Integer"));
    w->cboType[integer]->setCurrentIndex(w->cboType[integer]->findText("int8"));
    w->cmdSave_Click();
    // Deferred deletions are not carried out while the test runs outside an event loop, so they
    // are delivered explicitly here. Without this the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Rows the user did not touch are written as well. The default "absent" makes a missing value
    // differ from the empty text of Currency.
    for (const QString& name : TypeMapRowNames())
        EXPECT_NE(KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, TypeMapKey, name, "absent"), "absent") << name.toStdString();
    EXPECT_EQ(KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, TypeMapKey, "UnsignedInt", "absent"), "absent");
    EXPECT_EQ(stored("Integer"), "int8");
    EXPECT_EQ(stored("FileTime"), "timestamp");
    EXPECT_EQ(stored("Currency"), "");
    EXPECT_EQ(TypeMapLookup(3), "int8");
    EXPECT_EQ(TypeMapLookup(6), "money");  // the empty text a row without choice saves is no type
}
