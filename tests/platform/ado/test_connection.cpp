// Connections on the real server through the real driver: logon, refusals, Execute, the
// completed string and properties, and surviving a server that goes away.
#include "platform/ado/Ado.h"
#include "TestEnv.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>

using testenv::cluster;

TEST(Connection, OpensExecutesAndReportsItsString) {
    testenv::TestDatabase db("conn");
    ado::Connection c;
    EXPECT_EQ(c.State(), ado::adStateClosed);
    c.Open(db.connectString());
    EXPECT_EQ(c.State(), ado::adStateOpen);
    c.Execute("CREATE TABLE t (id integer)");
    EXPECT_EQ(c.Execute("INSERT INTO t VALUES (1), (2), (3)"), 3);
    EXPECT_EQ(c.Execute("UPDATE t SET id = id + 1 WHERE id > 1"), 2);
    EXPECT_EQ(c.Execute("DELETE FROM t WHERE id = 99"), 0);
    EXPECT_EQ(db.psql("SELECT string_agg(id::text, ',' ORDER BY id) FROM t"), "1,3,4");
    EXPECT_EQ(c.ConnectionValue("database"), db.name);
    EXPECT_EQ(c.ConnectionValue("PORT").toInt(), cluster().port);
    EXPECT_FALSE(c.ConnectionValue("readonly").isEmpty());
    EXPECT_TRUE(c.Property("DBMS VERSION").toString().startsWith("15")) << c.Property("DBMS VERSION").toString().toStdString();
    EXPECT_FALSE(c.Version().isEmpty());
    c.Close();
    EXPECT_EQ(c.State(), ado::adStateClosed);
    EXPECT_THROW(c.Execute("SELECT 1"), platform::Error);
}

TEST(Connection, TheCommandTimeoutIsTheSessionsFromOpenAndAsItChanges) {
    testenv::TestDatabase db("timeout");
    ado::Connection c;
    auto shown = [&] {
        ado::Recordset rs;
        rs.Open("SHOW statement_timeout", c);
        return rs.Fields(0).Text();
    };
    c.Open(db.connectString());
    EXPECT_EQ(shown(), "30s");
    c.setCommandTimeout(1);
    EXPECT_EQ(shown(), "1s");
    EXPECT_THROW(c.Execute("SELECT pg_sleep(3)"), platform::Error);
    // A change inside a transaction holds after its rollback.
    c.BeginTrans();
    c.setCommandTimeout(7);
    c.RollbackTrans();
    EXPECT_EQ(shown(), "7s");
    c.setCommandTimeout(0);
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(c.Execute("SELECT pg_sleep(1.2)"), -1);
    EXPECT_THROW(c.setCommandTimeout(-1), platform::Error);
}

TEST(Connection, RefusedLogonsRaiseAuthenticationFailed) {
    testenv::TestDatabase db("auth");
    const QString cases[] = {
        "DSN=" + db.name + ";UID=" + cluster().su + ";PWD=wrong",
        "DSN=" + db.name + ";UID=nobody_here;PWD=x",
    };
    for (const QString& cs : cases) {
        ado::Connection c;
        try {
            c.Open(cs);
            ADD_FAILURE() << "logon accepted: " << cs.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Number, platform::err::AuthenticationFailed) << e.Description.toStdString();
            EXPECT_FALSE(e.Description.isEmpty());
        }
        EXPECT_EQ(c.State(), ado::adStateClosed);
    }
}

TEST(Connection, OtherFailuresCarryTheDriversMessage) {
    ado::Connection c;
    try {
        c.Open("DSN=no_such_datasource;UID=a;PWD=b");
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_NE(e.Number, platform::err::AuthenticationFailed);
        EXPECT_NE(e.Number, 0);
        EXPECT_FALSE(e.Description.isEmpty());
        EXPECT_FALSE(e.Source.isEmpty());
    }
    testenv::TestDatabase db("errs");
    c.Open(db.connectString());
    try {
        c.Execute("SELECT * FROM no_such_table");
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.Description.contains("no_such_table")) << e.Description.toStdString();
        EXPECT_EQ(e.SQLState, "42P01");
    }
    // a refused privilege carries the server's SQLSTATE, as windows tell it from other errors
    db.psql("CREATE TABLE guarded (a int); REVOKE ALL ON guarded FROM PUBLIC");
    ado::Connection plain;
    plain.Open(db.connectString(false));
    try {
        ado::Recordset rs;
        rs.Open("SELECT * FROM guarded", plain);
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.SQLState, platform::err::InsufficientPrivilege);
    }
    // a NOTICE is success
    EXPECT_NO_THROW(c.Execute("DROP TABLE IF EXISTS not_there"));
    // an error in a later statement of one text is not lost
    EXPECT_THROW(c.Execute("SELECT 1; SELECT * FROM no_such_table"), platform::Error);
}

TEST(Connection, PasswordWithConnectionStringCharactersLogsOn) {
    testenv::TestDatabase db("pwchars");
    const QString pw = "a;b=c%d }e{";
    QString lit = pw;
    lit.replace("'", "''");
    testenv::psql("postgres", "DROP ROLE IF EXISTS pw_chars; CREATE ROLE pw_chars LOGIN PASSWORD '" + lit + "'");
    ado::Connection c;
    c.Open("DSN=" + db.name + ";UID=pw_chars;PWD=" + ado::connectionValue(pw));
    EXPECT_EQ(c.State(), ado::adStateOpen);
    EXPECT_FALSE(ado::maskConnectionString(c.ConnectionString()).contains("b=c"));
    c.Close();
    testenv::psql("postgres", "DROP ROLE pw_chars");
}

// A cluster of the test's own, so stopping it leaves the run's cluster alone. A connection the
// server dropped reads as closed after the first failure and opens again.
TEST(Connection, SurvivesTheServerGoingAwayAndComingBack) {
    QTemporaryDir state;
    const QString envFile = QDir(state.path()).filePath("cluster.env");
    auto run = [&](const QString& action) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVANE_CLUSTER_ENV", envFile);
        p.setProcessEnvironment(env);
        p.start("bash", {CORVANE_CLUSTER_SCRIPT, action, state.path()});
        p.waitForFinished(120000);
        return p.exitCode() == 0;
    };
    ASSERT_TRUE(run("setup"));
    // The private cluster goes whatever an assertion below leaves behind.
    struct Cleanup {
        std::function<bool(const QString&)> run;
        ~Cleanup() { run("cleanup"); }
    } cleanup{run};
    QString port, base;
    {
        QFile f(envFile);
        f.open(QIODevice::ReadOnly);
        for (const QString& l : QString::fromUtf8(f.readAll()).split('\n')) {
            if (l.startsWith("CORVANE_PG_PORT=")) port = l.mid(16).remove('\'');
            if (l.startsWith("CORVANE_PG_BASE=")) base = l.mid(16).remove('\'');
        }
    }
    const QString cs = "Driver=PostgreSQL;Server=127.0.0.1;Port=" + port + ";Database=postgres;UID=" + cluster().su +
                       ";PWD=" + cluster().suPassword;
    auto pgctl = [&](const QStringList& args) {
        QStringList all = {"-D", base + "/data", "-w"};
        all += args;
        QProcess p;
        if (geteuid() == 0) p.start("runuser", QStringList{"-u", "postgres", "--", cluster().pgbin + "/pg_ctl"} + all);
        else p.start(cluster().pgbin + "/pg_ctl", all);
        p.waitForFinished(60000);
        return p.exitCode() == 0;
    };
    ado::Connection c, idle, reader;
    c.Open(cs);
    idle.Open(cs);
    reader.Open(cs);
    // a result larger than its first window is still being read on the server
    ado::Recordset big;
    big.Open("SELECT g FROM pg_catalog.generate_series(1, 200000) g", reader);
    ASSERT_TRUE(pgctl({"-m", "immediate", "stop"}));
    EXPECT_THROW({ while (!big.EOF_()) big.MoveNext(); }, platform::Error);
    EXPECT_EQ(reader.State(), ado::adStateClosed);
    EXPECT_NO_THROW(big.Close());
    // the first failure names the lost link, and from then on the connection is closed
    try {
        c.Execute("SELECT 1");
        ADD_FAILURE() << "ran on a stopped server";
    } catch (const platform::Error& e) {
        // the server's notice of its shutdown, or the driver's lost link
        EXPECT_TRUE(e.SQLState == "57P01" || e.SQLState.startsWith("08")) << "[" << e.SQLState.toStdString() << "] " << e.Description.toStdString();
    }
    EXPECT_EQ(c.State(), ado::adStateClosed);
    try {
        c.Execute("SELECT 1");
        ADD_FAILURE() << "ran on a lost connection";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Number, platform::err::NotAllowedClosed);
    }
    ado::Recordset rs;
    EXPECT_THROW(rs.Open("SELECT 1", c), platform::Error);
    EXPECT_THROW(rs.Open("SELECT 1", idle), platform::Error);   // a query fails the same way
    EXPECT_NO_THROW(idle.Close());   // the caller thought it open
    EXPECT_EQ(idle.State(), ado::adStateClosed);
    ASSERT_TRUE(pgctl({"-l", base + "/server.log", "start"}));
    // the same object opens again, and a fresh one works beside it
    ASSERT_NO_THROW(c.Open(cs));
    ASSERT_NO_THROW(rs.Open("SELECT 41", c));
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 41);
    rs.Close();
    ado::Connection again;
    again.Open(cs);
    rs.Open("SELECT 42", again);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 42);
    EXPECT_EQ(c.State(), ado::adStateOpen);
}
