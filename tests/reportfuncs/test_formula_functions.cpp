// The formula functions of CRUFLCorvane, loaded as the engine loads them: numeric type modifiers and trigger types decoded, failures raised.
#include "ReportTestKit.h"
#include "TestEnv.h"
#include "platform/com/CreateObject.h"
#include "platform/report/FunctionLibraries.h"
#include "reportfuncs/_Reports.h"
#include <gtest/gtest.h>

namespace {

// The registry member is constructed before SetUp runs, so the library is registered while the
// test's own folder is in force. A failed ASSERT here keeps the test body from running with a null
// lib. Members go in reverse order, so lib is released before the previous registry setting
// returns.
struct FormulaFunctions : ::testing::Test {
    testenv::RegistryFolder registry;
    std::shared_ptr<CRUFLCorvane::_Reports> lib;
    void SetUp() override {
        ASSERT_TRUE(reporttest::registerFunctionLibrary());
        lib = platform::com::CreateObject<CRUFLCorvane::_Reports>(QStringLiteral("CRUFLCorvane.Reports"));
        ASSERT_TRUE(lib);
    }
};

// Turns a raised platform::Error into its number so that tables can list expected codes; 0 means
// the call returned normally. Other exception types pass through and fail the test.
qint32 errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& e) {
        return e.Number;
    }
    return 0;
}

TEST_F(FormulaFunctions, NumericFieldLengthDecodesModifiers) {
    // A numeric modifier is precision * 65536 plus the scale in the low 11 bits, plus 4. For
    // 655366, taking off 4 leaves 655362 = 10 * 65536 + 2, hence "10.2". The scale is signed: -2
    // is stored as 2046, and 2046 - 2048 gives -2 again. The value -1 becomes -5, whose high part
    // is -1 and whose signed low part is -5, hence "-1.-5".
    const struct {
        std::int32_t typmod;
        const char* text;
    } cases[] = {
        {655366, "10.2"},        // numeric(10,2)
        {65537003, "1000.999"},  // numeric(1000,999)
        {65540, "1.0"},          // numeric(1,0)
        {-1, "-1.-5"},
        {0, "-1.-4"},            // the helper views' value for a numeric without precision
        {(5 << 16) + (-2 & 0x7FF) + 4, "5.-2"},    // numeric(5,-2), servers since 15
        {(3 << 16) + 5 + 4, "3.5"},                // scale above precision, servers since 15
        {65536 + 4, "1.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(lib->NumericFieldLength(c.typmod), QString::fromLatin1(c.text)) << c.typmod;
}

TEST_F(FormulaFunctions, NumericFieldLengthFailsWithoutPrecisionDigitsAndOnOverflow) {
    // The first three inputs are below 65536 once 4 is taken off (65539 gives 65535), so their
    // precision part is zero and error 5 is expected. For -2147483645 the subtraction would give
    // -2147483649, one below the 32-bit minimum, so error 6. The neighbour -2147483644 lands
    // exactly on the minimum and must succeed.
    const struct {
        std::int32_t typmod;
        qint32 error;
    } cases[] = {{4, 5}, {65539, 5}, {1000, 5}, {-2147483645, 6}, {INT32_MIN, 6}, {-2147483644, 0}};
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { lib->NumericFieldLength(c.typmod); }), c.error) << c.typmod;
}

TEST_F(FormulaFunctions, TriggerTypesDecoded) {
    // The type is a set of bits: 1 row, 2 before, 4 insert, 8 delete, 16 update, 32 truncate, 64
    // instead of. So 19 = 1 + 2 + 16 reads Row, Before, Update. Without bit 1 the answer is
    // Statement, and without 2 or 64 it is After. Several events are joined in the order Insert,
    // Delete, Update, as 28 = 4 + 8 + 16 shows.
    const struct {
        std::int16_t type;
        const char *forEach, *executes, *event;
    } cases[] = {
        {19, "Row", "Before", "Update"},
        {4, "Statement", "After", "Insert"},
        {20, "Statement", "After", "Insert Update"},
        {28, "Statement", "After", "Insert Delete Update"},
        {0, "Statement", "After", ""},
        {1 | 64 | 4, "Row", "Instead Of", "Insert"},   // INSTEAD OF on a view
        {32, "Statement", "After", "Truncate"},
        {2 | 32, "Statement", "Before", "Truncate"},
        {1 | 2 | 4 | 8 | 16, "Row", "Before", "Insert Delete Update"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lib->TriggerForEach(c.type), QString::fromLatin1(c.forEach)) << c.type;
        EXPECT_EQ(lib->TriggerExecutes(c.type), QString::fromLatin1(c.executes)) << c.type;
        EXPECT_EQ(lib->TriggerEvent(c.type), QString::fromLatin1(c.event)) << c.type;
    }
}

// The codes as a PostgreSQL 15 server writes them into its catalogues.
TEST_F(FormulaFunctions, CodesOfTheRealServerDecoded) {
    testenv::TestDatabase db(QStringLiteral("crufl"));
    db.psql(QStringLiteral(
        "CREATE TABLE n (a numeric(10,2), b numeric(5,-2), c numeric(1000,999), d numeric(3,5));"
        "CREATE VIEW v AS SELECT 1 AS x;"
        "CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NULL; END';"
        "CREATE TRIGGER t_instead INSTEAD OF INSERT OR UPDATE ON v FOR EACH ROW EXECUTE FUNCTION f();"
        "CREATE TRIGGER t_truncate BEFORE TRUNCATE ON n FOR EACH STATEMENT EXECUTE FUNCTION f();"
        "CREATE TRIGGER t_after AFTER DELETE ON n FOR EACH ROW EXECUTE FUNCTION f();"));
    // Ordering by attnum makes mods[0] to mods[3] the columns a to d, and attnum > 0 leaves out
    // the system columns.
    const QStringList mods = db.psql(QStringLiteral(
        "SELECT atttypmod FROM pg_catalog.pg_attribute WHERE attrelid = 'n'::pg_catalog.regclass AND attnum > 0 ORDER BY attnum"))
                                 .split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(mods.size(), 4);
    EXPECT_EQ(lib->NumericFieldLength(mods[0].toInt()), QStringLiteral("10.2"));
    EXPECT_EQ(lib->NumericFieldLength(mods[1].toInt()), QStringLiteral("5.-2"));
    EXPECT_EQ(lib->NumericFieldLength(mods[2].toInt()), QStringLiteral("1000.999"));
    EXPECT_EQ(lib->NumericFieldLength(mods[3].toInt()), QStringLiteral("3.5"));

    // The trigger name alone identifies the row because the database belongs to this test and its
    // trigger names differ. The server stores 85 (1 + 4 + 16 + 64) for t_instead, 34 (2 + 32) for
    // t_truncate and 9 (1 + 8) for t_after.
    auto type = [&](const char* name) {
        return std::int16_t(db.psql(QStringLiteral("SELECT tgtype FROM pg_catalog.pg_trigger WHERE tgname = '%1'").arg(name)).trimmed().toInt());
    };
    EXPECT_EQ(lib->TriggerExecutes(type("t_instead")), QStringLiteral("Instead Of"));
    EXPECT_EQ(lib->TriggerEvent(type("t_instead")), QStringLiteral("Insert Update"));
    EXPECT_EQ(lib->TriggerForEach(type("t_instead")), QStringLiteral("Row"));
    EXPECT_EQ(lib->TriggerExecutes(type("t_truncate")), QStringLiteral("Before"));
    EXPECT_EQ(lib->TriggerEvent(type("t_truncate")), QStringLiteral("Truncate"));
    EXPECT_EQ(lib->TriggerForEach(type("t_truncate")), QStringLiteral("Statement"));
    EXPECT_EQ(lib->TriggerExecutes(type("t_after")), QStringLiteral("After"));
    EXPECT_EQ(lib->TriggerEvent(type("t_after")), QStringLiteral("Delete"));
}

// What the report engine sees: the library found by its prefix, called by name with field texts.
TEST_F(FormulaFunctions, EngineFindsTheLibraryAndCallsByName) {
    // The lookup is written in lower case while the calls below use mixed case, so finding the
    // library must not depend on letter case.
    auto found = report::FunctionLibraries::instance().find(QStringLiteral("numericfieldlength"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Call(QStringLiteral("NumericFieldLength"), {QStringLiteral("655366")}), QStringLiteral("10.2"));
    EXPECT_EQ(found->Call(QStringLiteral("TriggerEvent"), {qlonglong(28)}), QStringLiteral("Insert Delete Update"));
    const struct {
        QVariantList args;
        qint32 error;
    } failures[] = {
        {{QVariant()}, 94},                      // a NULL field
        {{QStringLiteral("abc")}, 13},
        {{QStringLiteral("3000000000")}, 6},     // beyond 32 bits
        {{}, 450},
    };
    for (const auto& f : failures)
        EXPECT_EQ(errorOf([&] { found->Call(QStringLiteral("NumericFieldLength"), f.args); }), f.error);
    // 40000 fits in 32 bits but exceeds 32767, the largest 16-bit signed value, so it must be
    // refused rather than wrapped to a negative type.
    EXPECT_EQ(errorOf([&] { found->Call(QStringLiteral("TriggerEvent"), {QStringLiteral("40000")}); }), 6);   // beyond 16 bits
}

} // namespace
