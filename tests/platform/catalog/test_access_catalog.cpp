// Access files read through libmdb: tables and their kinds, columns, indexes, keys with their rules, and rows with Null, empty text, numbers, dates and bytes kept apart.
#include "platform/catalog/Catalog.h"
#include "platform/catalog/TypeCodes.h"
#include <QDateTime>
#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace catalog;

namespace {
// The fixture folder is a macro that must expand to a plain string literal, since it is joined to
// the file name by literal concatenation before QStringLiteral sees it.
const QString kNwind = QStringLiteral(CORVANE_FIXTURES "/nwind.mdb");
const QString kSample = QStringLiteral(CORVANE_FIXTURES "/ASampleDatabase.accdb");

// Finds a column by exact, case-sensitive name and gives null when there is none. The pointer
// leads into the table's own list, so it is good only while that table lives unchanged.
const Column* column(const Table& t, const QString& n) {
    for (const Column& c : t.Columns) if (c.Name == n) return &c;
    return nullptr;
}
// The same lookup over the table's keys, by the name of the relationship; null again means not
// found.
const Key* key(const Table& t, const QString& n) {
    for (const Key& k : t.Keys) if (k.Name == n) return &k;
    return nullptr;
}
} // namespace

TEST(AccessCatalog, ListsTablesWithTheirKinds) {
    // The catalogue is handed only a raw pointer while src keeps ownership, so src is declared
    // first and thus destroyed after the catalogue.
    auto src = OpenAccessFile(kNwind);
    Catalog cat;
    cat.setActiveConnection(src.get());
    QStringList tables, views, system;
    // Sorts each name by its table's Type. Whatever is neither TABLE nor VIEW falls into the
    // system list, so a kind with an unexpected spelling shows up there and not among the user's
    // tables.
    for (int i = 0; i < cat.TableCount(); ++i) {
        const Table& t = cat.Tables(i);
        (t.Type == "TABLE" ? tables : t.Type == "VIEW" ? views : system) << t.Name;
    }
    // Checks presence only, so further tables in the file do not fail the test.
    for (const char* n : {"Categories", "Customers", "Employees", "Order Details", "Orders", "Products", "Shippers", "Suppliers"})
        EXPECT_TRUE(tables.contains(QString::fromUtf8(n))) << n;
    EXPECT_TRUE(system.contains("MSysObjects"));
    EXPECT_FALSE(tables.contains("MSysRelationships"));
    EXPECT_TRUE(views.contains("Invoices"));
    EXPECT_TRUE(src->ConnectionString().contains(kNwind));
    // An unknown name must throw, not give back an empty table that a caller could take for a real
    // one.
    EXPECT_THROW(cat.Tables(QStringLiteral("No Such Table")), platform::Error);
}

TEST(AccessCatalog, ColumnsIndexesAndKeysOfATable) {
    auto src = OpenAccessFile(kNwind);
    Catalog cat;
    cat.setActiveConnection(src.get());
    const Table& od = cat.Tables(QStringLiteral("Order Details"));
    const Column* price = column(od, "UnitPrice");
    ASSERT_TRUE(price);
    EXPECT_EQ(price->Type, 6);  // currency
    EXPECT_FALSE(price->Nullable());
    EXPECT_TRUE(price->HasDefault);
    const Table& orders = cat.Tables(QStringLiteral("Orders"));
    EXPECT_EQ(column(orders, "CustomerID")->Type, 202);
    EXPECT_EQ(column(orders, "CustomerID")->DefinedSize, 5);
    EXPECT_TRUE(column(orders, "ShipRegion")->Nullable());
    EXPECT_FALSE(column(orders, "OrderID")->Nullable());  // the key's column
    EXPECT_EQ(column(orders, "OrderDate")->Type, 135);

    // The loop would pass without meeting a primary key at all, so the keys found are counted and
    // the count is checked afterwards.
    int primaries = 0;
    for (const Index& x : od.Indexes) {
        if (x.PrimaryKey) {
            ++primaries;
            // The size is asserted before indexing. The order matters too: OrderID leads and
            // ProductID follows.
            ASSERT_EQ(x.Columns.size(), 2u);
            EXPECT_EQ(x.Columns[0].Name, "OrderID");
            EXPECT_EQ(x.Columns[1].Name, "ProductID");
            EXPECT_TRUE(x.Unique);
        }
        EXPECT_FALSE(x.Columns.empty()) << x.Name.toStdString();
    }
    EXPECT_EQ(primaries, 1);

    // The relationship names here are the referenced table's name followed by the referencing
    // one's: Orders and Order Details give "OrdersOrder Details".
    const Key* fk = key(od, "OrdersOrder Details");
    ASSERT_TRUE(fk);
    EXPECT_EQ(fk->Type, adKeyForeign);
    EXPECT_EQ(fk->RelatedTable, "Orders");
    ASSERT_EQ(fk->Columns.size(), 1u);
    EXPECT_EQ(fk->Columns[0].Name, "OrderID");
    EXPECT_EQ(fk->Columns[0].RelatedColumn, "OrderID");
    // This key cascades on delete but not on update, and CustomersOrders below does the reverse,
    // so a reader that swapped the two rules would fail on both.
    EXPECT_EQ(fk->UpdateRule, adRINone);
    EXPECT_EQ(fk->DeleteRule, adRICascade);
    const Key* customers = key(cat.Tables(QStringLiteral("Orders")), "CustomersOrders");
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->UpdateRule, adRICascade);
    EXPECT_EQ(customers->DeleteRule, adRINone);
    const Key* products = key(od, "ProductsOrder Details");
    ASSERT_TRUE(products);
    EXPECT_EQ(products->DeleteRule, adRINone);
    const Table& cats = cat.Tables(QStringLiteral("Categories"));
    // True once one index has the name, is unique and is not the primary key; the others cannot
    // reset it.
    bool uniqueName = false;
    for (const Index& x : cats.Indexes) uniqueName |= x.Name == "CategoryName" && x.Unique && !x.PrimaryKey;
    EXPECT_TRUE(uniqueName);
}

TEST(AccessCatalog, RowsKeepTheirValues) {
    auto src = OpenAccessFile(kNwind);
    auto rows = src->OpenRows(QStringLiteral("Orders"));
    int count = 0, nullRegion = 0;
    // Fields are found by name, so the test does not depend on their order; -1 means not found
    // yet.
    int date = -1, region = -1, freight = -1, id = -1;
    for (int i = 0; i < rows->FieldCount(); ++i) {
        if (rows->FieldName(i) == "OrderDate") date = i;
        if (rows->FieldName(i) == "ShipRegion") region = i;
        if (rows->FieldName(i) == "Freight") freight = i;
        if (rows->FieldName(i) == "OrderID") id = i;
    }
    ASSERT_GE(date, 0);
    // Next comes before the first Value: the reader starts ahead of the first row and returns
    // false after the last.
    while (rows->Next()) {
        ++count;
        if (rows->Value(region).isNull()) ++nullRegion;
        if (rows->Value(id).toLongLong() == 10248) {
            EXPECT_EQ(rows->Value(date).toDateTime().date(), QDate(1994, 8, 4));
            // Compared as text because the four decimals have to survive; passed through a double,
            // the value would print as 32.38.
            EXPECT_EQ(rows->Value(freight).toString(), "32.3800");
        }
    }
    // The full count shows that the walk did not stop early, for instance at a row holding a Null.
    EXPECT_EQ(count, 830);
    EXPECT_GT(nullRegion, 0);

    auto pics = src->OpenRows(QStringLiteral("Categories"));
    int pic = -1;
    for (int i = 0; i < pics->FieldCount(); ++i) if (pics->FieldName(i) == "Picture") pic = i;
    ASSERT_GE(pic, 0);
    EXPECT_EQ(pics->FieldType(pic), 205);
    ASSERT_TRUE(pics->Next());
    const QByteArray bytes = pics->Value(pic).toByteArray();
    // Only the size is checked, which is enough to catch a long binary value cut short.
    EXPECT_GT(bytes.size(), 1000);
}

TEST(AccessCatalog, ReadsAnAccdbFile) {
    auto src = OpenAccessFile(kSample);
    Catalog cat;
    cat.setActiveConnection(src.get());
    QStringList tables;
    for (int i = 0; i < cat.TableCount(); ++i) if (cat.Tables(i).Type == "TABLE") tables << cat.Tables(i).Name;
    ASSERT_TRUE(tables.contains("Asset Items"));
    const Table& t = cat.Tables(QStringLiteral("Asset Items"));
    // in characters: the file keeps its text as UCS-2, two bytes a character
    EXPECT_EQ(column(t, "Asset No")->DefinedSize, 5);
    auto rows = src->OpenRows(t.Name);
    int n = 0;
    while (rows->Next()) ++n;
    EXPECT_EQ(n, 65);
}

TEST(AccessCatalog, AMissingFileIsAnError) {
    // Opening itself must throw, before a table or row is asked for.
    EXPECT_THROW(OpenAccessFile(QStringLiteral("/nonexistent/x.mdb")), platform::Error);
}

// Calls the conversion directly with day counts from 30 December 1899, where the fraction is the
// time of day: 0.4375 of 24 hours is 10.5 hours, so 10:30.
TEST(AccessCatalog, DatesKeepTheirDayAndTime) {
    struct Case { double v; QDateTime expected; };
    // Below zero the fraction still counts forward from midnight: -1.25 is day -1, 29 December,
    // plus 0.25 of a day, so 06:00; plain subtraction would give 18:00 on the 28th. The last case
    // lies about 9 microseconds before midnight, less than a millisecond can show, so the day has
    // to carry over as well.
    const Case cases[] = {
        {0.4375, QDateTime(QDate(1899, 12, 30), QTime(10, 30), Qt::UTC)},        // time only
        {34550.0, QDateTime(QDate(1994, 8, 4), QTime(0, 0), Qt::UTC)},           // date only
        {34550.75, QDateTime(QDate(1994, 8, 4), QTime(18, 0), Qt::UTC)},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},           // before the epoch
        {1.0 - 1e-10, QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC)},     // rounds into the next day
    };
    for (const Case& c : cases) EXPECT_EQ(catalog::detail::accessDateTime(c.v), c.expected) << c.v;
}
