// The wizard's item texts: names quoted with doubled quotes, and read back whole even when a name holds `"`, `"."`, `'` or " JOIN ".
#include "WizardItems.h"
#include <gtest/gtest.h>

using namespace sqltools;

// Puts each pair of the seven names, a name paired with itself included, through the builders and
// takes the texts apart again. SCOPED_TRACE names the table in a failure message.
TEST(WizardItems, NamesRoundTripThroughTheirItems) {
    // The name a"."b becomes "a"".""b" once quoted, so a plain search for "." would cut it in the
    // middle. The fourth name carries the join keyword and a quote of its own, and the empty name
    // gives a bare pair of quotes.
    const QStringList names = {"orders", "it\"s 'odd", "a\".\"b", "x JOIN \"y", "\"", "", "with space"};
    for (const QString& table : names) {
        SCOPED_TRACE(table.toStdString());
        const QString t = TableItem(table);
        EXPECT_EQ(NameOfTableItem(t), table);
        for (const QString& column : names) {
            const QString c = ColumnItem(t, column);
            EXPECT_EQ(TablePartOfColumnItem(c), t) << c.toStdString();
            // No name in the list ends in 2, so the joined table differs from t in each round and
            // a mix-up of the two shows.
            const QString other = TableItem(column + "2");
            const QString j = JoinItem("LEFT OUTER", other, c, ">=", ColumnItem(other, table));
            EXPECT_EQ(JoinedTableOfJoinItem(j), other) << j.toStdString();
            // The joined table comes first, then the table of either ON column in written order,
            // with duplicates kept.
            EXPECT_EQ(TablesOfJoinItem(j), (QStringList{other, t, other})) << j.toStdString();
        }
    }
    EXPECT_EQ(TableItem("it\"s"), "\"it\"\"s\"");
    EXPECT_EQ(ColumnItem(TableItem("orders"), "customer"), "\"orders\".\"customer\"");
}

TEST(WizardItems, TextsThatAreNotItemsGiveNothing) {
    EXPECT_EQ(TablePartOfColumnItem("count(*)"), "");
    EXPECT_EQ(TablePartOfColumnItem("*"), "");
    EXPECT_EQ(NameOfTableItem("\"open"), "");
    // The quote between a and b is not doubled, so the text is no single quoted name.
    EXPECT_EQ(NameOfTableItem("\"a\"b\""), "");
    EXPECT_TRUE(TablesOfJoinItem("INNER JOIN nothing").isEmpty());
}

TEST(WizardItems, CriteriaAndSortItems) {
    const QString c = ColumnItem(TableItem("t"), "c");
    // the value exactly as typed: quotes are the user's
    EXPECT_EQ(CriterionItem("", c, "=", "'it''s'"), c + " = 'it''s'");
    EXPECT_EQ(CriterionItem("", c, "=", "\"t\".\"id\""), c + " = \"t\".\"id\"");
    // LIKE and NOT LIKE are written as PostgreSQL's operators ~~ and !~~; = and <> go through
    // unchanged.
    EXPECT_EQ(CriterionItem("AND", c, "LIKE", "'a%'"), "AND " + c + " ~~ 'a%'");
    EXPECT_EQ(CriterionItem("OR", c, "NOT LIKE", "'a%'"), "OR " + c + " !~~ 'a%'");
    EXPECT_EQ(CriterionItem("", c, "IS NULL", "ignored"), c + " IS NULL");
    EXPECT_EQ(CriterionItem("", c, "IS NOT NULL", ""), c + " IS NOT NULL");
    EXPECT_EQ(CriterionItem("", c, "<>", "x"), c + " <> x");
    // Here the item reads "t"."DESC" ASC or "t"."DESC" DESC, so just the word after the closing
    // quote may be taken off as the direction.
    const QString descCol = ColumnItem(TableItem("t"), "DESC");
    EXPECT_EQ(ColumnOfSortItem(SortItem(descCol, false)), descCol);
    EXPECT_EQ(ColumnOfSortItem(SortItem(descCol, true)), descCol);
    EXPECT_EQ(ColumnOfSortItem(SortItem(c, true)), c);
    EXPECT_EQ(SortItem(c, false), c + " ASC");
}
