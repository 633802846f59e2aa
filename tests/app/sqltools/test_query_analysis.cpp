// The result viewer decides from the query text (and the catalogue) whether rows come from one plain table.
#include "QueryAnalysis.h"
#include "AppSession.h"
#include "frmSQLOutput.h"
#include <QPushButton>
#include <gtest/gtest.h>

using sqltools::AnalyseQuery;

namespace {
// One query and the result expected for it. The table is expected as written in the query, double
// quotes included, and the condition without its WHERE keyword. Both are empty when the query is
// not editable.
struct Case {
    const char* sql;
    bool editable;
    const char* table;
    const char* where;
};

// Every name is a plain table except those named v / "my view".
bool fakeCatalogue(const QString&, const QString& bare) {
    // Compares the bare name without double quotes, so the analysis has to strip them before it
    // asks. If it passed "my view" with its quotes, the name would count as a plain table here and
    // that case would fail. The first argument is ignored, so these cases check nothing about it.
    return bare != QLatin1String("v") && bare != QLatin1String("my view");
}
} // namespace

TEST(QueryAnalysis, TableOfQueries) {
    // For example, "SELECT a, b FROM ONLY t WHERE a > 1 ORDER BY b" must give table t and
    // condition a > 1: ONLY is skipped and ORDER BY ends the condition. An alias is enough to
    // refuse a query, even over a single table.
    const Case cases[] = {
        {"SELECT * FROM \"t\"", true, "\"t\"", ""},
        {"SELECT a, b FROM ONLY t WHERE a > 1 ORDER BY b", true, "t", "a > 1"},
        {"SELECT * FROM t ORDER BY a", true, "t", ""},
        {"select * from t where a = 1 limit 5", true, "t", "a = 1"},
        {"SELECT * FROM t GROUP BY a", true, "t", ""},
        {"SELECT * FROM t FOR UPDATE", true, "t", ""},
        {"SELECT * FROM t;", true, "t", ""},
        {"SELECT * FROM t, u", false, "", ""},
        {"SELECT * FROM t JOIN u ON t.k = u.k", false, "", ""},
        {"SELECT * FROM t LEFT OUTER JOIN u ON t.k = u.k", false, "", ""},
        {"SELECT * FROM t CROSS JOIN u", false, "", ""},
        {"SELECT * FROM (SELECT 1) s", false, "", ""},
        {"SELECT version()", false, "", ""},
        {"SELECT * FROM generate_series(1, 3)", false, "", ""},
        {"SELECT * FROM generate_series(1,3)", false, "", ""},
        {"SELECT * FROM t UNION SELECT * FROM u", false, "", ""},
        {"SELECT * FROM t EXCEPT SELECT * FROM u", false, "", ""},
        {"SELECT * FROM t x WHERE x.a = 1", false, "", ""},
        {"SELECT * FROM t AS x", false, "", ""},
        {"SELECT * FROM v", false, "", ""},
        {"SELECT * FROM \"my view\"", false, "", ""},
        {"SELECT ' FROM x' AS a FROM t", true, "t", ""},
        {"SELECT * FROM t WHERE s = ' WHERE ' AND b = 2", true, "t", "s = ' WHERE ' AND b = 2"},
        {"SELECT ' WHERE x' FROM t WHERE b = 2", true, "t", "b = 2"},
        {"SELECT ' UNION ' FROM t", true, "t", ""},
        {"SELECT * FROM t WHERE s = 'x ORDER y'", true, "t", "s = 'x"},
        {"SELECT * FROM \"my table\" WHERE \"my col\" = 1", true, "\"my table\"", "\"my col\" = 1"},
        // only a plain SELECT: a WITH query's first FROM lies inside its own query
        {"WITH x AS (SELECT * FROM t JOIN u ON t.k = u.k) SELECT * FROM x", false, "", ""},
        {"WITH x AS (SELECT * FROM t) SELECT * FROM t", false, "", ""},
        {"(SELECT * FROM t)", false, "", ""},
        {"TABLE t", false, "", ""},
        {"/* the rows */ -- of t\nSELECT * FROM t", true, "t", ""},
    };
    for (const Case& c : cases) {
        // Names the query in each failure message. The checks below are EXPECTs, so one wrong
        // query doesn't stop the rest from being tried.
        SCOPED_TRACE(c.sql);
        const auto a = AnalyseQuery(QString::fromUtf8(c.sql), fakeCatalogue);
        EXPECT_EQ(a.bEditable, c.editable);
        EXPECT_EQ(a.szTable, QString::fromUtf8(c.table));
        EXPECT_EQ(a.szWhere, QString::fromUtf8(c.where));
    }
}

TEST(QueryAnalysis, TextsTheAnalysisCannotTakeRaise) {
    EXPECT_THROW(AnalyseQuery(QStringLiteral("SELECT * FROM ONLY"), fakeCatalogue), platform::Error);
    // The text is 32782 characters long: 22 up to the condition, then 32760 of condition. This
    // pins that such a length raises, not where the limit lies.
    EXPECT_THROW(AnalyseQuery(QStringLiteral("SELECT * FROM t WHERE ") + QString(32760, QLatin1Char('x')), fakeCatalogue),
                 platform::Error);
}

// The catalogue side: views, materialized views, WITH names and schema-qualified names.
TEST(QueryAnalysis, CatalogueDecidesWhatIsAPlainTable) {
    // Must come first, since it opens the connection used below. Being declared outside the loop,
    // it also outlives every recordset and viewer, and logs off only after they are gone.
    testenv::Session s("qa_catalogue");
    s.db.psql("CREATE TABLE plain (a int); CREATE VIEW vw AS SELECT * FROM plain;"
              "CREATE MATERIALIZED VIEW mv AS SELECT * FROM plain; CREATE SCHEMA other;"
              "CREATE VIEW other.ov AS SELECT * FROM plain; CREATE TABLE \"Mixed Case\" (a int);");
    const struct {
        const char* sql;
        bool editable;
    } cases[] = {
        {"SELECT * FROM plain", true},      {"SELECT * FROM public.plain", true}, {"SELECT * FROM \"vw\"", false},
        {"SELECT * FROM vw", false},        {"SELECT * FROM mv", false},          {"SELECT * FROM other.ov", false},
        {"SELECT * FROM \"Mixed Case\"", true}, {"SELECT * FROM nosuch", false},
        {"WITH p AS (SELECT a FROM plain) SELECT p.a FROM p JOIN \"Mixed Case\" m ON m.a = p.a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ado::Recordset rs;
        const QString sql = QString::fromUtf8(c.sql);
        // The listed text can't be opened as it stands, because the server has no such relation. A
        // WITH query supplying the name runs instead, while the trace still shows the listed text.
        if (sql.contains(QLatin1String("nosuch"))) {
            // A WITH name is no relation: the text says one table, the catalogue says none.
            rs.Open(QStringLiteral("WITH nosuch AS (SELECT 1 AS a) SELECT * FROM nosuch"), basGlobal::gConnection);
        } else {
            rs.Open(sql, basGlobal::gConnection);
        }
        auto* w = new frmSQLOutput();
        // Display sets the flag and the button states, so it has to run before the checks.
        w->Display(rs);
        EXPECT_EQ(w->bEditable, c.editable);
        EXPECT_EQ(w->cmdAdd->isEnabled(), c.editable);
        EXPECT_EQ(w->cmdDelete->isEnabled(), c.editable);
        // The viewer is never closed here, and closing would make it delete itself, so it is freed
        // by hand. An ASSERT above would return early and skip this.
        delete w;
    }
}
