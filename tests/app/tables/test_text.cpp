// The table windows' pure pieces: foreign-key arguments, system
// names, the column, constraint and CREATE TABLE texts, and the 7.x catalogue texts with their
// name patterns escaped.
#include "TableClauses.h"
#include "TableQueries.h"
#include "TableText.h"
#include "basGlobal.h"
#include <gtest/gtest.h>

using namespace tables;

// ForeignKeyArgs comes from a run of NUL-ended fields: positions 0 to 3 are fixed, with the
// referenced table at position 2, and from position 4 on the columns come in pairs, local then
// foreign. Eight fields therefore give two pairs, b_code with code and b_region with region.
TEST(TableText, ForeignKeyArgumentsAndSystemNames) {

    static const char raw[] = "fk\0orders\0parent_b\0UNSPECIFIED\0b_code\0code\0b_region\0region\0";
    // The length has to be given because the text holds NULs and would otherwise end after "fk".
    // Subtracting 1 drops only the terminator the compiler adds; the NUL that ends "region" stays.
    const QByteArray two(raw, sizeof raw - 1);
    const ForeignKeyArgs fk = ParseForeignKeyArgs(two, 8, false);
    EXPECT_EQ(fk.referencedTable, "parent_b");
    EXPECT_EQ(fk.localColumns, QStringList({"b_code", "b_region"}));
    EXPECT_EQ(fk.foreignColumns, QStringList({"code", "region"}));
    EXPECT_EQ(NumberedLines(fk.localColumns), "1) b_code\r\n2) b_region\r\n");
    // Four fields hold no column pair, so even the table name at position 2 is not reported.
    EXPECT_TRUE(ParseForeignKeyArgs(QByteArray("a\0b\0c\0d\0", 8), 4, false).referencedTable.isEmpty()) << "fewer than 6: nothing";
    // With the last argument true the bytes C3 A9 are read as UTF-8 and become one character. Six
    // fields are the smallest complete set: four fixed ones and one pair.
    EXPECT_EQ(ParseForeignKeyArgs(QByteArray("k\0t\0r\xc3\xa9\0F\0a\0b\0", 15), 6, true).referencedTable, QString::fromUtf8("r\xc3\xa9"));

    // The match is on a prefix that includes the underscore, so "pg_" alone already counts.
    for (const char* n : {"pg_class", "corvane_desc", "pg_"}) EXPECT_TRUE(IsSystemTable(n)) << n;
    // Near misses: no underscore right after the prefix, the prefix in mid-name, or capitals,
    // since the comparison is case-sensitive.
    for (const char* n : {"pgbench_like", "my_corvane_x", "Pg_class", "corvane", "PG_x"}) EXPECT_FALSE(IsSystemTable(n)) << n;
    // Being unreadable is narrower than being a system table: pg_class is one too, yet it can be
    // read.
    EXPECT_TRUE(IsUnreadable("pg_log"));
    EXPECT_FALSE(IsUnreadable("pg_class"));
}

// No two tables share a node text: a dot or a quote inside a name never reads as qualification.
TEST(TableText, LabelsQuoteWhatCouldBeMisread) {
    // Unqualified labels keep blanks and capitals bare and are quoted only for a dot or a quote.
    // Qualified labels quote each part by itself, and there a capital or a blank is enough: s1
    // stays bare while Mixed gets quotes.
    const struct { const char *schema, *name; bool qualified; const char* label; } cases[] = {
        {"public", "orders", false, "orders"},
        {"public", "Order Items", false, "Order Items"},
        {"public", "s1.dup", false, "\"s1.dup\""},
        {"public", "odd \"q", false, "\"odd \"\"q\""},
        {"s1", "dup", true, "s1.dup"},
        {"s1", "Mixed", true, "s1.\"Mixed\""},
        {"my s", "x.y", true, "\"my s\".\"x.y\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableLabel(c.schema, c.name, c.qualified), QString::fromUtf8(c.label)) << c.name;
}

TEST(TableClauses, AddColumnForms) {
    // In the type's values each flag says whether the number after it applies. "10" and "2" give
    // numeric(10,2), and an empty second number gives numeric(10). With no usable number the
    // parentheses go and the type name is quoted instead.
    const struct { NewColumn c; const char* preview; const char* first; } cases[] = {
        {{"n", {"varchar", true, "10", false, "", false}, ""}, "ALTER TABLE \"t\"\r\n  ADD COLUMN \"n\" varchar(10)",
         "ALTER TABLE \"t\" ADD COLUMN \"n\" varchar(10)"},
        {{"n", {"numeric", true, "10", true, "2", false}, ""}, "ALTER TABLE \"t\"\r\n ADD COLUMN \"n\" numeric(10,2)",
         "ALTER TABLE \"t\" ADD COLUMN \"n\" numeric(10,2)"},
        {{"n", {"numeric", true, "10", true, "", false}, ""}, "ALTER TABLE \"t\"\r\n  ADD COLUMN \"n\" numeric(10)",
         "ALTER TABLE \"t\" ADD COLUMN \"n\" numeric(10)"},
        {{"n", {"numeric", true, "", true, "", false}, ""}, "ALTER TABLE \"t\"\r\n  ADD COLUMN \"n\" \"numeric\"",
         "ALTER TABLE \"t\" ADD COLUMN \"n\" \"numeric\""},
        {{"n", {"int4", false, "", false, "", false}, ""}, "ALTER TABLE \"t\"\r\n  ADD COLUMN \"n\" \"int4\"",
         "ALTER TABLE \"t\" ADD COLUMN \"n\" \"int4\""},
        {{"a\"b", {"timestamp", false, "", false, "", false}, "now()"},
         "ALTER TABLE \"t\"\r\n  ADD COLUMN \"a\"\"b\" \"timestamp\"\r\nALTER TABLE \"t\" ALTER COLUMN \"a\"\"b\" SET DEFAULT now()",
         "ALTER TABLE \"t\" ADD COLUMN \"a\"\"b\" \"timestamp\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddColumnPreview("\"t\"", c.c).toStdString(), c.preview);
        const QStringList s = AddColumnStatements("\"t\"", c.c);
        EXPECT_EQ(s.first().toStdString(), c.first);
        // A default is not part of ADD COLUMN but a second ALTER TABLE, which must follow the
        // first because it names the new column.
        EXPECT_EQ(s.size(), c.c.defaultText.isEmpty() ? 1 : 2);
    }
}

TEST(TableClauses, DesignerFragmentsAndStatements) {
    // The type's last flag is true here and turns the two numbers round: "2" then "10" gives
    // numeric(10,2), where the add-column cases write "10" then "2". If just one is filled, it
    // stands alone whichever place it is in. Default text goes in as typed, so its quotes must
    // already be doubled.
    const struct { ColumnDefinition c; const char* fragment; } cases[] = {
        {{"n", {"varchar", true, "20", false, "", true}, "", true, false}, "\"n\" varchar(20) NOT NULL"},
        {{"id", {"int4", false, "", false, "", true}, "", false, false}, "\"id\" \"int4\""},
        {{"p", {"numeric", true, "2", true, "10", true}, "0", false, true}, "\"p\" numeric(10,2) DEFAULT 0 PRIMARY KEY"},
        {{"p", {"numeric", true, "2", true, "", true}, "", false, false}, "\"p\" numeric(2)"},
        {{"p", {"numeric", true, "", true, "10", true}, "", false, false}, "\"p\" numeric(10)"},
        {{"v", {"varchar", true, "", false, "", true}, "", false, false}, "\"v\" \"varchar\""},
        {{"q\"x", {"text", false, "", false, "", true}, "'a''b'", false, false}, "\"q\"\"x\" \"text\" DEFAULT 'a''b'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColumnFragment(c.c).toStdString(), c.fragment);

    EXPECT_EQ(SerialFragment("id", "t", false), "\"id\" int4 DEFAULT nextval('t_pkey_id') PRIMARY KEY");
    // The sequence name is an identifier inside a string literal, so it needs both kinds of
    // quoting: double quotes keep the capitals, and the apostrophe is doubled for the literal.
    EXPECT_EQ(SerialFragment("id", "Big'T", true), "\"id\" int4 DEFAULT pg_catalog.nextval('\"Big''T_pkey_id\"') PRIMARY KEY");
    // As a plain identifier the same name keeps its single apostrophe. Both texts must lead to the
    // same sequence, or the column's default would find none.
    EXPECT_EQ(CreateSequenceStatement("Big'T"), "CREATE SEQUENCE \"Big'T_pkey_id\"");

    TableDesign d{"t", {}, {}, {}};
    // Without columns the preview still keeps an indented blank line between the parentheses.
    EXPECT_EQ(CreateTablePreview(d), "CREATE TABLE \"t\" (\r\n    \r\n    )");
    d.columns = {"\"a\" \"int4\"", "\"b\" \"text\""};
    EXPECT_EQ(CreateTablePreview(d), "CREATE TABLE \"t\" (\r\n    \"a\" \"int4\", \r\n    \"b\" \"text\"\r\n    )");
    // Constraints continue the column list after a comma, and the closing parenthesis then follows
    // the last one directly instead of taking its own line.
    d.constraints = {"UNIQUE (\"a\")", "CHECK (a > 0)"};
    d.inherits = {"\"p\"", "\"q\""};
    EXPECT_EQ(CreateTablePreview(d), "CREATE TABLE \"t\" (\r\n    \"a\" \"int4\", \r\n    \"b\" \"text\", \r\n    UNIQUE (\"a\"), "
                                     "\r\n    CHECK (a > 0))\r\n  INHERITS (\r\n    \"p\", \r\n    \"q\")");
    EXPECT_EQ(CreateTableStatement(d), "CREATE TABLE \"t\" (\"a\" \"int4\", \"b\" \"text\", UNIQUE (\"a\"), CHECK (a > 0)) INHERITS (\"p\", \"q\")");
    // The empty parentheses must stay: a table may take all its columns from its parent, but the
    // syntax still requires them.
    EXPECT_EQ(CreateTableStatement({"c", {}, {}, {"\"p\""}}), "CREATE TABLE \"c\" () INHERITS (\"p\")");
}

TEST(TableClauses, ConstraintsNamesAndVersions) {
    using K = ConstraintKind;
    // An empty name leaves out the CONSTRAINT prefix. Names are passed raw and quoted by the
    // builder, while a check expression is inserted as it stands.
    const struct { ConstraintChoice c; const char* clause; } cases[] = {
        {{K::PrimaryKey, "", {"a", "b"}, "", "", {}}, "PRIMARY KEY (\"a\", \"b\")"},
        {{K::Unique, "u\"1", {"x"}, "", "", {}}, "CONSTRAINT \"u\"\"1\" UNIQUE (\"x\")"},
        {{K::Check, "", {}, "", "", {}}, "CHECK ()"},
        {{K::Check, "pos", {}, "n > 0", "", {}}, "CONSTRAINT \"pos\" CHECK (n > 0)"},
        {{K::ForeignKey, "", {"c\"d"}, "", "odd \"q'uote", {"col \"x' y"}},
         "FOREIGN KEY (\"c\"\"d\") REFERENCES \"odd \"\"q'uote\" (\"col \"\"x' y\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConstraintClause(c.c).toStdString(), c.clause);

    // The reverse of building a fragment: the leading quoted identifier is read back with its
    // doubled quotes undone. Text without one gives an empty name.
    EXPECT_EQ(FragmentColumnName("\"a\"\"b\" \"int4\""), "a\"b");
    EXPECT_EQ(FragmentColumnName("\"id\" int4 DEFAULT nextval('t_pkey_id') PRIMARY KEY"), "id");
    EXPECT_EQ(FragmentColumnName("plain"), "");

    // Only the first two parts count, so 6.5.3 becomes 6.5; text without a version gives 0.
    EXPECT_DOUBLE_EQ(VersionNumber("PostgreSQL 6.5.3 on i686"), 6.5);
    EXPECT_DOUBLE_EQ(VersionNumber("PostgreSQL 7.0.3 on i686"), 7.0);
    EXPECT_DOUBLE_EQ(VersionNumber("PostgreSQL 15.4 (Debian)"), 15.4);
    EXPECT_DOUBLE_EQ(VersionNumber("PostgreSQL  1 2.3"), 12.3) << "blanks inside are skipped";
    EXPECT_DOUBLE_EQ(VersionNumber("Something else"), 0);
}

TEST(TableQueries, OlderServersGetTheirOwnTextsWithEscapedPatterns) {
    // The query builders read this global profile, so it is saved here and put back at the end.
    // The checks are EXPECT rather than ASSERT, so a failed one does not skip the restoring.
    const ServerProfile saved = basGlobal::gServerProfile;
    basGlobal::gServerProfile = ServerProfile();
    basGlobal::gServerProfile.major = 7;
    basGlobal::gServerProfile.minor = 1;
    basGlobal::gServerProfile.lastSystemOid = 18655;
    // With this off, the server treats a backslash in a literal as an escape, so the SQL needs two
    // for LIKE to receive one. The expected text below shows four because C++ halves them first.
    basGlobal::gServerProfile.standardConformingStrings = false;
    EXPECT_EQ(TablesQuery(false),
              "SELECT DISTINCT ON(table_name) table_name, table_oid, table_owner, table_acl, table_has_indexes, table_has_rules, "
              "table_is_shared, table_has_triggers, table_has_primarykey, table_comments FROM corvane_tables WHERE table_oid > 18655 "
              "AND table_name NOT LIKE 'corvane\\\\_%' AND table_name NOT LIKE 'pg\\\\_%' ORDER BY table_name");
    // The flag decides whether system columns, which have positions below 1, are listed; false
    // adds the position filter.
    EXPECT_EQ(TableColumnsQuery(18700, false),
              "SELECT table_oid, table_name, column_name, column_oid, column_position, column_type, column_length, column_not_null, "
              "column_default, column_comments FROM corvane_tables WHERE table_oid = 18700 AND column_position > 0 ORDER BY column_position");
    EXPECT_EQ(TableColumnsQuery(18700, true),
              "SELECT table_oid, table_name, column_name, column_oid, column_position, column_type, column_length, column_not_null, "
              "column_default, column_comments FROM corvane_tables WHERE table_oid = 18700 ORDER BY column_position");
    // The last system oid also picks the comment function: oids up to 18655 use one, higher ones
    // the other.
    EXPECT_EQ(TableForeignKeysQuery(18700),
              "SELECT oid, tgrelid, tgconstrname, tgnargs, tgargs, CASE WHEN oid <= 18655 THEN corvane_get_pgdesc(oid) ELSE "
              "corvane_get_desc(oid) END AS comments FROM pg_trigger WHERE tgisconstraint = TRUE AND tgtype = 21 AND tgrelid = 18700");
    // that server's index view names the table, as the tree does
    EXPECT_EQ(TablePrimaryKeysQuery(18700, "o'k"),
              "SELECT index_oid, index_name, index_table, column_name, index_comments FROM corvane_indexes WHERE "
              "index_is_primary = 'Yes' AND index_table = 'o''k'");
    EXPECT_EQ(ReferencedColumnsQuery("o'k"),
              "SELECT column_name FROM corvane_tables WHERE column_position > 0 AND table_name = 'o''k' ORDER BY column_position");

    // Newer servers: every catalogue relation and function bound to pg_catalog.
    basGlobal::gServerProfile = ServerProfile();
    basGlobal::gServerProfile.major = 15;
    for (const QString& sql : {TablesQuery(false), UserTablesQuery()}) {
        // The leading blank or parenthesis makes these match unqualified names only; in
        // pg_catalog.pg_class a dot comes before the name.
        for (const char* bare : {" pg_class", " pg_attribute", " pg_constraint", " pg_index ", "(pg_get_expr", " pg_namespace"})
            EXPECT_FALSE(sql.contains(bare)) << bare << " in " << sql.toStdString();
        // the underscore escaped, in either literal form
        EXPECT_TRUE(sql.contains("pg\\_%") || sql.contains("pg\\\\_%") || sql.contains("current_schemas")) << sql.toStdString();
    }
    // A table's children: its identifier compared as a constant of the built-in type.
    for (const QString& sql : {TableColumnsQuery(16384, true), TableChecksQuery(16384), TableForeignKeysQuery(16384),
                               TablePrimaryKeysQuery(16384, "t"), TableUniquesQuery(16384, "t")}) {
        for (const char* bare : {" pg_class", " pg_attribute", " pg_constraint", " pg_index ", "(pg_get_expr", " pg_namespace"})
            EXPECT_FALSE(sql.contains(bare)) << bare << " in " << sql.toStdString();
        EXPECT_TRUE(sql.contains("= 16384::pg_catalog.oid")) << sql.toStdString();
        // The blank after the number catches a comparison without the cast, which the check above
        // would miss if another one in the same text had it.
        EXPECT_FALSE(sql.contains("= 16384 ")) << sql.toStdString();
    }
    basGlobal::gServerProfile = saved;
}
