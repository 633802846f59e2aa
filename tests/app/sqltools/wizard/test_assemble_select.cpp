// The wizard's SELECT text: exact layout for the main shapes, and every generated statement run on the server with the rows it must return.
#include "AssembleSelect.h"
#include "TestEnv.h"
#include "WizardItems.h"
#include "basGlobal.h"
#include "platform/ado/Ado.h"
#include <gtest/gtest.h>
#include <optional>

using namespace sqltools;

namespace {

// The fixture opens one database for the whole suite, and the helpers below turn a few table and
// column names into SelectParts. The first test passes each SelectParts through AssembleSelect,
// compares the text where a layout is given, then opens it on the shared connection and checks
// rows and first value. The second test does the same for a count text that is no number. Expected
// counts rest on the rows inserted at set-up, so tests must leave the tables unchanged.
struct Assembly : ::testing::Test {
    static inline std::unique_ptr<testenv::TestDatabase> db;
    static inline ado::Connection conn;
    static void SetUpTestSuite() {
        db = std::make_unique<testenv::TestDatabase>("wizsel");
        // The rows make each join type give its own count. Orders 10, 11 and 12 match a customer,
        // Cy and O'Hara have no order, and order 13 names customer 9, who does not exist: INNER 3,
        // LEFT 5, RIGHT 4, FULL 6. Changing a row here means recounting the cases.
        db->psql("CREATE TABLE customers (id int, name text, city text);"
                 "INSERT INTO customers VALUES (1,'Ann','Oslo'),(2,'Bob','Rome'),(3,'Cy',NULL),(4,'O''Hara','Cork');"
                 "CREATE TABLE orders (id int, customer int, amount int);"
                 "INSERT INTO orders VALUES (10,1,5),(11,1,7),(12,2,9),(13,9,1);"
                 // its quoted name stands inside the join column "orders"."customer"
                 "CREATE TABLE customer (code text); INSERT INTO customer VALUES ('x'),('y');");
        conn = ado::Connection();
        conn.Open(db->connectString());
        // The profile is read from the open connection, so this must follow Open. It is global,
        // and literals the program builds follow its string setting.
        basGlobal::gServerProfile = ServerProfile::read(conn);
    }
    static void TearDownTestSuite() {
        conn.Close();
        db.reset();
    }
};

// These are built before main runs, so the item functions cannot count on an open connection or on
// the profile read at set-up.
const QString C = TableItem("customers"), O = TableItem("orders"), K = TableItem("customer");
QString col(const QString& t, const char* c) { return ColumnItem(t, c); }
QString join(const char* type) { return JoinItem(type, O, col(C, "id"), "=", col(O, "customer")); }

// Cases may leave out the trailing optionals; an empty one means that check is skipped, while the
// row count is compared for every statement the server accepts.
struct Case {
    const char* name;
    SelectParts parts;
    long long rows;
    std::optional<QString> firstValue;  // first field of the first row
    std::optional<QString> exact;       // the whole statement
};

SelectParts one(const QStringList& tables, const QStringList& columns) {
    SelectParts p;
    p.tables = tables;
    p.columns = columns;
    return p;
}
// The joined table is listed in tables as well as in the join, yet the text must name it once,
// after the JOIN. Extra tables have no join, so they follow after a comma and multiply the rows: 3
// joined rows times 2 in "customer" gives 6.
SelectParts joined(const char* type, QStringList extraTables = {}) {
    SelectParts p = one(QStringList{C, O} + extraTables, {col(C, "name"), col(O, "id")});
    p.primaryTable = C;
    p.joins = {join(type)};
    return p;
}
SelectParts where(const QStringList& criteria) {
    SelectParts p = one({O}, {col(O, "id")});
    p.criteria = criteria;
    return p;
}
SelectParts whereName(const QStringList& criteria) {
    SelectParts p = one({C}, {col(C, "name")});
    p.criteria = criteria;
    return p;
}

} // namespace

TEST_F(Assembly, EveryShapeHasItsLayoutAndRunsOnTheServer) {
    SelectParts distinct = one({O}, {col(O, "customer")});
    distinct.distinct = true;
    SelectParts sortDesc = one({O}, {col(O, "amount")});
    sortDesc.sort = {SortItem(col(O, "amount"), true)};
    SelectParts sortTwo = one({O}, {col(O, "amount"), col(O, "customer")});
    // List order is sort priority: customer ascending puts customer 1 first, then amount
    // descending puts 7 before 5, so the first value is 7.
    sortTwo.sort = {SortItem(col(O, "customer"), false), SortItem(col(O, "amount"), true)};
    SelectParts page = one({O}, {col(O, "amount")});
    page.sort = {SortItem(col(O, "amount"), false)};
    page.limit = true;
    page.limitText = "2";
    page.offset = true;
    page.offsetText = "1";
    // The copy keeps limitText "2" with the flag off, so the flag alone must decide. Amounts
    // sorted are 1, 5, 7, 9; skipping one leaves three rows starting at 5.
    SelectParts offsetOnly = page;
    offsetOnly.limit = false;
    SelectParts custom = one({O}, {"count(*)"});

    const QString F = "\r\n";
    const std::vector<Case> cases = {
        {"one table, one column", one({C}, {col(C, "name")}), 4, std::nullopt,
         "SELECT " + F + "  \"customers\".\"name\"" + F + "FROM " + F + "  \"customers\"" + F},
        {"two tables, no join", one({C, O}, {col(C, "name"), col(O, "id")}), 16, std::nullopt,
         "SELECT " + F + "  \"customers\".\"name\"," + F + "  \"orders\".\"id\"" + F + "FROM " + F +
             "  \"customers\"," + F + "  \"orders\"" + F},
        {"inner join", joined("INNER"), 3, std::nullopt,
         "SELECT " + F + "  \"customers\".\"name\"," + F + "  \"orders\".\"id\"" + F + "FROM " + F + "  \"customers\"" + F +
             "  INNER JOIN \"orders\" ON \"customers\".\"id\" = \"orders\".\"customer\"" + F},
        {"left outer join", joined("LEFT OUTER"), 5},
        {"right outer join", joined("RIGHT OUTER"), 4},
        {"full join", joined("FULL"), 6},
        {"join plus an unjoined table named like a join column", joined("INNER", {K}), 6, std::nullopt,
         "SELECT " + F + "  \"customers\".\"name\"," + F + "  \"orders\".\"id\"" + F + "FROM " + F + "  \"customers\"" + F +
             "  INNER JOIN \"orders\" ON \"customers\".\"id\" = \"orders\".\"customer\"," + F + "  \"customer\"" + F},
        {"distinct", distinct, 3, std::nullopt,
         "SELECT DISTINCT" + F + "  \"orders\".\"customer\"" + F + "FROM " + F + "  \"orders\"" + F},
        {"equals", whereName({CriterionItem("", col(C, "name"), "=", "'Ann'")}), 1, QString("Ann"),
         "SELECT " + F + "  \"customers\".\"name\"" + F + "FROM " + F + "  \"customers\"" + F + "WHERE " + F +
             "  \"customers\".\"name\" = 'Ann' " + F},
        {"value with an apostrophe, typed as a literal", whereName({CriterionItem("", col(C, "name"), "=", "'O''Hara'")}), 1,
         QString("O'Hara")},
        {"column against column", where({CriterionItem("", col(O, "amount"), ">", col(O, "customer"))}), 3},
        {"not equal", whereName({CriterionItem("", col(C, "name"), "<>", "'Ann'")}), 3},
        {"like", whereName({CriterionItem("", col(C, "name"), "LIKE", "'B%'")}), 1, QString("Bob")},
        {"not like", whereName({CriterionItem("", col(C, "name"), "NOT LIKE", "'B%'")}), 3},
        {"is null ignores the value", whereName({CriterionItem("", col(C, "city"), "IS NULL", "Oslo")}), 1, QString("Cy")},
        {"is not null", whereName({CriterionItem("", col(C, "city"), "IS NOT NULL", "")}), 3},
        {"greater than on a number", where({CriterionItem("", col(O, "amount"), ">", "6")}), 2},
        {"less than", where({CriterionItem("", col(O, "amount"), "<", "5")}), 1, QString("13")},
        {"at least", where({CriterionItem("", col(O, "amount"), ">=", "7")}), 2},
        {"at most", where({CriterionItem("", col(O, "amount"), "<=", "5")}), 2},
        {"or", where({CriterionItem("", col(O, "amount"), ">", "6"), CriterionItem("OR", col(O, "amount"), "=", "1")}), 3},
        {"and", where({CriterionItem("", col(O, "amount"), ">", "6"), CriterionItem("AND", col(O, "customer"), "=", "1")}), 1,
         QString("11")},
        {"sort descending", sortDesc, 4, QString("9")},
        {"sort by two", sortTwo, 4, QString("7")},
        {"limit and offset", page, 2, QString("5"),
         "SELECT " + F + "  \"orders\".\"amount\"" + F + "FROM " + F + "  \"orders\"" + F + "ORDER BY " + F +
             "  \"orders\".\"amount\" ASC" + F + "LIMIT 2 " + F + "OFFSET 1 " + F},
        {"offset without limit", offsetOnly, 3, QString("5")},
        {"custom column", custom, 1, QString("4")},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = AssembleSelect(c.parts);
        if (c.exact) EXPECT_EQ(sql.toStdString(), c.exact->toStdString());
        EXPECT_TRUE(sql.endsWith("\r\n"));
        // This holds only while no case carries a semicolon inside a literal.
        EXPECT_FALSE(sql.contains(';'));
        ado::Recordset rs;
        // A refusal is recorded with its statement and the loop goes on, so one bad shape does not
        // hide the results of the rest.
        try {
            rs.Open(sql, conn);
        } catch (const platform::Error& e) {
            ADD_FAILURE() << "server refused: " << e.Description.toStdString() << "\n" << sql.toStdString();
            continue;
        }
        EXPECT_EQ(rs.RecordCount(), c.rows) << sql.toStdString();
        // The end check avoids reading a field when no row came back; the count above has then
        // already failed.
        if (c.firstValue && !rs.EOF_()) EXPECT_EQ(rs.Fields(0).Text(), *c.firstValue) << sql.toStdString();
        rs.Close();
    }
}

TEST_F(Assembly, CountTextsThatAreNotNumbersReachTheServerAsLiterals) {
    SelectParts p = one({O}, {col(O, "id")});
    p.limit = true;
    p.limitText = "1; DROP TABLE orders";
    const QString sql = AssembleSelect(p);
    EXPECT_TRUE(sql.contains("LIMIT '1; DROP TABLE orders' \r\n")) << sql.toStdString();
    ado::Recordset rs;
    // The quoted text reaches the server as one literal, which cannot be converted to a row count,
    // so the whole statement fails and the DROP inside it is never run as a command.
    EXPECT_THROW(rs.Open(sql, conn), platform::Error);
    EXPECT_EQ(db->psql("SELECT count(*) FROM orders"), "4");
}
