// What reaches the server for the statements the program logs, counted from the server's own
// log (log_statement = all for the test's database only): a logon, and opening the browsers
// from their menus, cost at most two statements on the server for each one the program logs.
// The driver's wrapping (timeouts set around each statement, cursors declared for small
// results, the search path saved and restored around each description) is what this keeps out.
#include "../OneOfEachKind.h"
#include "AppSession.h"
#include "Commands.h"
#include "tests/app/shell/frame/FrameKit.h"
#include "platform/forms/Forms.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framekit;

namespace {

// The lines of a log file written since the last mark that match a pattern (its one group).
QStringList linesSince(const QString& path, qint64 from, const QRegularExpression& pattern) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    f.seek(from);
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const auto m = pattern.match(QString::fromUtf8(line));
        if (m.hasMatch()) out << m.captured(1);
    }
    return out;
}

// The server's log from a given offset: the lines of statements it received.
struct ServerLog {
    QString path;
    qint64 from = 0;
    explicit ServerLog(const testenv::TestDatabase& db) {
        // the cluster's log lies beside its data folder
        QDir data(db.psql("SHOW data_directory"));
        data.cdUp();
        path = data.filePath(QStringLiteral("server.log"));
        mark();
    }
    void mark() { from = QFileInfo(path).size(); }
    QStringList statements() const {
        static const QRegularExpression received(QStringLiteral("\\] LOG:  (?:statement|execute [^:]*): (.*)$"));
        return linesSince(path, from, received);
    }
};

} // namespace

TEST(RoundTrips, EachLoggedStatementCostsAtMostTwoOnTheServer) {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"round_trips"};
    db.psql(kOneOfEachKind);
    testenv::psql("postgres", "ALTER DATABASE " + db.name + " SET log_statement = 'all'");
    ServerLog server(db);

    resetGlobals();
    // The program's own log file keeps every line (its log view only the last of them).
    QTemporaryDir dir;
    basGlobal::gLogFile = dir.filePath(QStringLiteral("corvane.log"));
    basGlobal::gLogging = true;
    qint64 loggedFrom = 0;
    // The statements the program logged since the last step, and those the server received.
    struct Count { qsizetype logged = 0, received = 0; };
    QStringList ours, received;
    auto step = [&](const QString& what, Count& into) {
        static const QRegularExpression executing(QStringLiteral("\\tExecuting: (.*)$"));
        const QStringList o = linesSince(basGlobal::gLogFile, loggedFrom, executing);
        const QStringList r = server.statements();
        loggedFrom = QFileInfo(basGlobal::gLogFile).size();
        server.mark();
        std::printf("%-22s %3lld logged, %3lld received\n", qPrintable(what), qlonglong(o.size()), qlonglong(r.size()));
        into.logged += o.size();
        into.received += r.size();
        ours += o;
        received += r;
    };
    auto check = [&](const char* what, const Count& c) {
        EXPECT_LE(c.received, 2 * c.logged) << what << "\nlogged:\n  " << ours.join("\n  ").toStdString()
                                            << "\nreceived:\n  " << received.join("\n  ").toStdString();
        ours.clear();
        received.clear();
    };
    {
        // The first logon creates the helper set; the browsers are opened from their menus.
        Frame frame{db};
        Count logon, browsers;
        frame.start();
        ASSERT_TRUE(basGlobal::gConnection.IsOpen());
        step(QStringLiteral("first logon"), logon);
        check("first logon", logon);
        answers.answers.assign(64, ui::vbNo);
        for (const char* item : {"mnuSchemaDatabases", "mnuSchemaTables", "mnuSchemaIndexes", "mnuSchemaViews",
                                 "mnuSchemaSequences", "mnuSchemaTriggers", "mnuSchemaFunctions", "mnuSchemaLanguages",
                                 "mnuSchemaPrivileges", "mnuSystemUsers", "mnuSystemGroups", "mnuSystemTracking"}) {
            QTimer::singleShot(0, [] {
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
            });
            commands::Run(item);
            QApplication::processEvents();
            step(QString::fromLatin1(item), browsers);
        }
        check("the browsers", browsers);
        forms::UnloadAll();
    }
    resetGlobals();
    basGlobal::gLogging = true;
    {
        Frame frame{db};
        Count logon;
        frame.start();
        ASSERT_TRUE(basGlobal::gConnection.IsOpen());
        step(QStringLiteral("second logon"), logon);
        check("second logon", logon);
    }
    resetGlobals();
    basGlobal::gLogFile.clear();
}
