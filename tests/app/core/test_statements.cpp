// The statement service on the real server: every way in refuses a statement holding a NUL
// before anything is logged or sent, and only the logged ways write the "Executing: " line.
#include "AppSession.h"
#include "Statements.h"
#include "platform/err/Err.h"
#include <functional>

namespace {
struct Statements : testenv::SessionTest {};
}

TEST_F(Statements, EveryWayInRefusesANulAndOnlyTheLoggedOnesLog) {
    testenv::Session s("statements");
    s.db.psql("CREATE TABLE t (id int); INSERT INTO t VALUES (1), (2), (3);");
    auto rows = [&] { return s.db.psql("SELECT string_agg(id::text, ',' ORDER BY id) FROM t").trimmed(); };
    const struct {
        const char* way;
        bool logs;
        std::function<void(const QString&)> run;
    } ways[] = {
        {"ExecuteLogged", true, [](const QString& q) { basMisc::ExecuteLogged(q); }},
        {"ExecuteLoggedShortened", true, [](const QString& q) { basMisc::ExecuteLoggedShortened(q, QStringLiteral("a batch")); }},
        {"ExecuteChange", true, [](const QString& q) { basMisc::ExecuteChange(q, basMisc::SqlView::Leave); }},
        {"OpenLogged", true, [](const QString& q) { basMisc::OpenLogged(q); }},
        {"ExecuteUnlogged", false, [](const QString& q) { basMisc::ExecuteUnlogged(q); }},
        {"OpenUnlogged", false, [](const QString& q) { basMisc::OpenUnlogged(q); }},
    };
    int id = 3;
    for (const auto& w : ways) {
        basMisc::ClearLogView();
        // cut at the NUL, the server would delete every row
        const QString cut = QStringLiteral("DELETE FROM t") + QChar(0) + QStringLiteral(" WHERE id = 1");
        EXPECT_THROW(w.run(cut), platform::Error) << w.way;
        EXPECT_EQ(rows(), "1,2,3") << w.way;
        EXPECT_TRUE(testenv::logTexts().isEmpty()) << w.way << ": nothing logged";

        const QString sql = QStringLiteral("SELECT %1").arg(++id);
        w.run(sql);
        EXPECT_EQ(testenv::executed().contains(sql) || testenv::executed().contains("a batch"), w.logs) << w.way;
    }
}
