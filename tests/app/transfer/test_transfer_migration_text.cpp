// The migration's statement text: column types and sizes, CREATE TABLE with its key, index and constraint names, rule words, and value literals that read the same in every locale.
#include "MigrationText.h"
#include "basGlobal.h"
#include <QDateTime>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

using namespace migration;

namespace {
// Any nullable value replaces the whole Attributes field with one flag or with 0, so a column
// built without the last argument never asks for NOT NULL. The scale is narrowed to quint8, so it
// must stay within 0 to 255.
catalog::Column col(const QString& n, int type, int size = 0, int precision = 0, int scale = 0, bool nullable = true) {
    catalog::Column c;
    c.Name = n;
    c.Type = type;
    c.DefinedSize = size;
    c.Precision = precision;
    c.NumericScale = quint8(scale);
    c.Attributes = nullable ? catalog::adColNullable : 0;
    return c;
}
} // namespace

TEST(MigrationText, ColumnTypes) {
    struct Case { QString mapped; int size, precision, scale; QString type; bool tooLong; };
    // The ADO type code is 200 in each case, so the mapped name and the sizes alone decide the
    // result. A varchar without a size gets length 1, 8088 is the last length kept, and 8089 turns
    // into text and raises the flag. Precision counts for numeric but is dropped for int4.
    const Case cases[] = {
        {"varchar", 0, 0, 0, "varchar(1)", false},     {"varchar", 8088, 0, 0, "varchar(8088)", false},
        {"varchar", 8089, 0, 0, "text", true},         {"char", 5, 0, 0, "char(5)", false},
        {"bpchar", 0, 0, 0, "bpchar(1)", false},       {"numeric", 0, 10, 2, "numeric(10,2)", false},
        {"int4", 4, 10, 0, "int4", false},             {"", 4, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so the check passes only if
        // ColumnType writes it in both outcomes, not just when the size is too long.
        bool tooLong = !c.tooLong;
        EXPECT_EQ(ColumnType(col("x", 200, c.size, c.precision, c.scale), c.mapped, &tooLong), c.type) << c.mapped.toStdString();
        EXPECT_EQ(tooLong, c.tooLong);
    }
}

TEST(MigrationText, OnlyTypeNamesPassFromTheMap) {
    struct Case { const char* text; const char* name; const char* modifiers; };
    // A length or precision is split off into modifiers, while array brackets stay part of the
    // name: varchar(20) gives varchar and (20), but int4[] stays whole. One schema prefix is
    // accepted, and quoted parts may contain blanks.
    const Case ok[] = {{"int4", "int4", ""}, {"double precision", "double precision", ""}, {"pg_catalog.text", "pg_catalog.text", ""},
                       {"int4[]", "int4[]", ""}, {"timestamp without time zone", "timestamp without time zone", ""},
                       {"varchar(20)", "varchar", "(20)"}, {"numeric(19,4)", "numeric", "(19,4)"},
                       {"\"my schema\".\"my type\"[]", "\"my schema\".\"my type\"[]", ""}};
    for (const Case& c : ok) {
        const auto t = ParseTypeName(c.text);
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(t->name, c.name);
        EXPECT_EQ(t->modifiers, c.modifiers);
    }
    // Several of these begin with a valid type name, so a check of the beginning alone would
    // accept them. What must cause the refusal is the rest: a second statement, a comment, a
    // trailing comma, a column clause, or a third part in a dotted name.
    for (const char* bad : {"", "int4); DROP TABLE x; --", "text DEFAULT 'x'", "int4 -- c", "text,", "int REFERENCES victim ON DELETE CASCADE",
                            "text DEFAULT session_user", "int4 NOT NULL", "double precision primary key", "a.b.c", "varchar(1) collate \"C\""})
        EXPECT_FALSE(PlainTypeName(bad)) << bad;
}

TEST(MigrationText, CreateTableWithAndWithoutItsKey) {
    catalog::Table t;
    t.Name = "Customer Orders";
    t.Columns = {col("ID", 3, 4, 10, 0, false), col("Name", 202, 20)};
    catalog::Index pk;
    pk.Name = "PrimaryKey";
    pk.PrimaryKey = pk.Unique = true;
    pk.Columns = {col("ID", 3)};
    t.Indexes = {pk};
    Options o;
    // The definitions are built once, under the default options, and passed to both CreateTable
    // calls. Their column names therefore stay in lower case even when the options change later.
    const QStringList defs = {ColumnDefinition(t.Columns[0], "int4", o), ColumnDefinition(t.Columns[1], "varchar(20)", o)};
    EXPECT_EQ(CreateTable(t, defs, o), "CREATE TABLE \"customer orders\" ( \"id\" int4 NOT NULL, \"name\" varchar(20),  PRIMARY KEY(\"id\") )");
    // Without the key the PRIMARY KEY clause and its comma disappear, but NOT NULL remains because
    // it belongs to the column definition. Turning off lcaseTables affects the table name alone.
    o.primaryKey = false;
    o.lcaseTables = false;
    EXPECT_EQ(CreateTable(t, defs, o), "CREATE TABLE \"Customer Orders\" ( \"id\" int4 NOT NULL, \"name\" varchar(20) )");
    o.notNull = false;
    EXPECT_EQ(ColumnDefinition(t.Columns[0], "int4", o), "\"id\" int4");
    // A double quote inside a name has to be doubled, or it would end the quoted identifier: a"b
    // becomes "a""b".
    catalog::Column quote = col("a\"b", 3);
    EXPECT_EQ(ColumnDefinition(quote, "int4", o), "\"a\"\"b\" int4");
}

TEST(MigrationText, IndexAndConstraintNames) {
    const QString t27(27, 'T'), t20(20, 'T');
    // Names may have up to 31 characters. Here 27 + 1 + 9 + 4 makes 41, so the name is cut to 26
    // characters and the index number is appended, which keeps shortened names of one table apart.
    EXPECT_EQ(IndexTargetName(t27, QString(9, 'I'), 3, false), t27.left(26) + "-3");
    // This pair sits on both sides of the limit. Seven letters give 20 + 1 + 7 + 4 = 32 and the
    // name is cut, six give 31 and it is kept whole without a number.
    EXPECT_EQ(IndexTargetName(t20, QString(7, 'I'), 1, false), (t20 + "_IIIIIII_idx").left(26) + "-1");
    EXPECT_EQ(IndexTargetName(t20, QString(6, 'I'), 1, false), t20 + "_IIIIII_idx");
    EXPECT_EQ(IndexTargetName("Orders", "OrderDate", 0, true), "orders_orderdate_idx");
    // Constraint names keep the same limit by cutting the base and not the suffix: 28 letters plus
    // _fk are 31 characters.
    EXPECT_EQ(ConstraintName(QString(30, 'K'), false), QString(28, 'K') + "_fk");
    EXPECT_EQ(ConstraintName("CustomersOrders", true), "customersorders_fk");

    catalog::Key k;
    k.Name = "CustomersOrders";
    k.RelatedTable = "Customers";
    // The two rules differ on purpose of the check: if AddForeignKey swapped delete and update,
    // the expected text would no longer match.
    k.DeleteRule = catalog::adRICascade;
    k.UpdateRule = catalog::adRISetNull;
    catalog::Column c = col("CustomerID", 202);
    c.RelatedColumn = "CustomerID";
    k.Columns = {c};
    EXPECT_EQ(AddForeignKey("Orders", k, Options()),
              "ALTER TABLE \"orders\" ADD CONSTRAINT \"customersorders_fk\" FOREIGN KEY(\"customerid\") REFERENCES \"customers\" "
              "(\"customerid\") ON DELETE CASCADE ON UPDATE SET NULL");
    EXPECT_EQ(RuleWord(0), "NO ACTION");
    EXPECT_EQ(RuleWord(3), "SET DEFAULT");

    catalog::Table t;
    t.Name = "Orders";
    catalog::Index x;
    x.Name = "OrderDate";
    x.Unique = true;
    x.Columns = {col("OrderDate", 135), col("ShipVia", 3)};
    // The index number 2 leaves no trace because orders_orderdate_idx has only 20 characters. The
    // name comes from the table and the index, not from the columns, which are listed in their
    // order.
    EXPECT_EQ(CreateIndex(t, x, 2, Options()), "CREATE UNIQUE INDEX \"orders_orderdate_idx\" ON \"orders\" USING btree (\"orderdate\", \"shipvia\")");
}

TEST(MigrationText, ValuesAreTheSameInEveryLocale) {
    // A locale that writes decimal commas, where the system has one.
    const char* before = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string saved = before ? before : "C";
    // If the system lacks this locale, the call fails and leaves the C locale as it was. The Qt
    // default set next is German in either case.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Literals as a modern server reads them whatever standard_conforming_strings says.
    const ServerProfile profile = basGlobal::gServerProfile;
    basGlobal::gServerProfile.major = 15;
    struct Case { QVariant v; int type; QString literal; };
    // An invalid QVariant is NULL, but a null QString is an empty text. The single-precision 0.1
    // widens to about 0.100000001 as a double, so type 4 must be printed with fewer digits.
    // Numeric text goes unquoted only if it really is a number. Milliseconds appear only when they
    // are not zero.
    const Case cases[] = {
        {QVariant(), 3, "NULL"},
        {QVariant(QString()), 202, "''"},
        {QVariant(QString("it's \\ here")), 202, "E'it''s \\\\ here'"},
        {QVariant(qlonglong(-42)), 3, "-42"},
        {QVariant(1.5), 5, "1.5"},
        {QVariant(0.1), 5, "0.1"},
        {QVariant(double(float(0.1f))), 4, "0.1"},
        {QVariant(1e300), 5, "1e+300"},
        {QVariant(std::numeric_limits<double>::infinity()), 5, "'Infinity'"},
        {QVariant(QString("32.3800")), 6, "32.3800"},
        {QVariant(QString("1; DROP TABLE x")), 131, "'1; DROP TABLE x'"},
        {QVariant(true), 11, "'1'"},
        {QVariant(QDate(2001, 2, 3)), 133, "'2001-02-03'"},
        {QVariant(QTime(10, 30)), 134, "'10:30:00'"},
        {QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 30), Qt::UTC)), 135, "'1899-12-30 10:30:00'"},
        {QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC)), 135, "'2001-02-03 04:05:06.789'"},
        {QVariant(QByteArray("\x00\xff'", 3)), 205, "E'\\\\x00ff27'"},
    };
    // EXPECT does not leave the test on a mismatch, so the profile and both locales are still
    // restored below. An ASSERT here could leave them changed for later tests.
    for (const Case& c : cases) EXPECT_EQ(ValueLiteral(c.v, c.type), c.literal) << c.literal.toStdString();
    basGlobal::gServerProfile = profile;
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(InsertHead("Order Details", {"OrderID", "Unit\"Price"}, Options()),
              "INSERT INTO \"order details\" (\"orderid\", \"unit\"\"price\") VALUES ");
    EXPECT_EQ(Tuple({"1", "NULL"}), "(1, NULL)");
    // A value that holds the block's quote tag cannot end the block early.
    EXPECT_EQ(DollarQuoted("x"), "$corvane$x$corvane$");
    // The text already contains the plain tag and the one numbered 1, so the number rises until a
    // tag is found that does not occur in it, here 2.
    EXPECT_EQ(DollarQuoted("'$corvane$' '$corvane1$'"), "$corvane2$'$corvane$' '$corvane1$'$corvane2$");
}
