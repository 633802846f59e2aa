// The statement service on the real server: every way in refuses a statement holding a NUL
// before anything is logged or sent, and only the logged ways write the "Executing: " line.
#include "AppSession.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include <QFile>
#include <QTemporaryDir>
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

// Values bound beside the statement reach the server as they stand, and the log reads the
// statement as if each value were its literal: masked exactly where that literal statement's
// line would be, the file and the view alike.
TEST_F(Statements, ValuesBesideTheStatementLogAsTheirLiterals) {
    testenv::Session s("statements_values");
    s.db.psql("CREATE TABLE n (id int, note text)");
    QTemporaryDir dir;
    basGlobal::gLogFile = dir.filePath(QStringLiteral("values.log"));
    basGlobal::gLogging = true;
    const struct {
        QStringList parts, values;
        bool runs;
    } cases[] = {
        // what looks like a password inside a value is data, neither masked nor read
        {{"INSERT INTO n (id, note) VALUES (", ", ", ")"}, {"1", "it's;pwd=x \\ PASSWORD 'y'\r\n?"}, true},
        {{"INSERT INTO \"n\" (\"note\") VALUES (", ")"}, {QString(3 << 20, QLatin1Char('v')) + QStringLiteral("\u00e9\U0001F600")}, true},
        // a clause of the statement itself is masked (the server takes no value there)
        {{"ALTER ROLE nobody PASSWORD ", ""}, {"Secret-1"}, false},
    };
    // the line of the last statement, file and view, without its time stamp
    const auto line = [] {
        QFile f(basGlobal::gLogFile);
        const QString file = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        QFile::remove(basGlobal::gLogFile);
        const QStringList view = testenv::logTexts();
        basMisc::ClearLogView();
        return std::make_pair(file.mid(file.indexOf(QLatin1Char('\t'))), view.value(view.size() - 1));
    };
    for (const auto& c : cases) {
        basMisc::ClearLogView();
        QFile::remove(basGlobal::gLogFile);
        QString whole = c.parts.at(0);
        for (qsizetype i = 0; i < c.values.size(); ++i) whole += basMisc::QuoteLiteral(c.values.at(i)) + c.parts.at(i + 1);
        if (c.runs) EXPECT_EQ(basMisc::ExecuteLoggedWithValues(c.parts, c.values), 1);
        else EXPECT_THROW(basMisc::ExecuteLoggedWithValues(c.parts, c.values), platform::Error);
        const auto logged = line();
        basMisc::LogLine(QStringLiteral("Executing: ") + whole);
        const auto literal = line();
        EXPECT_TRUE(logged == literal) << logged.second.left(200).toStdString() << "\n" << literal.second.left(200).toStdString();
        EXPECT_FALSE(logged.first.contains("Secret-1"));
        EXPECT_EQ(logged.first.contains("pwd=x"), c.runs && c.values.size() == 2);
        EXPECT_LT(logged.second.size(), 33000);
    }
    EXPECT_EQ(s.db.psql("SELECT string_agg(pg_catalog.length(note)::text, ',' ORDER BY id) FROM n").trimmed(),
              QStringLiteral("%1,%2").arg(cases[0].values.at(1).size()).arg((3 << 20) + 2));
    basGlobal::gLogging = false;
}
