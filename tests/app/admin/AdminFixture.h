#pragma once
// A logged-on session with the helper set in place, the status surface and SQL view of the
// main window stood in for, dialogs answered by script, and server roles of the test's own
// (roles belong to the whole cluster, so their names carry the process id) dropped at the end.
#include "AppSession.h"
#include "HelperObjects.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "StatusSurface.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>


namespace admintest {

struct Surface : testenv::FakeStatusSurface {
    QString sql;
    void setSQLView(const QString& text) override { sql = text; }
    QString SQLView() const override { return sql; }
};

// A role name of this test process.
inline QString role(const QString& base) { return QStringLiteral("%1_%2").arg(base).arg(QCoreApplication::applicationPid()); }

struct Admin : ::testing::Test {
    Surface surface;
    testenv::ScriptedResponder answers;
    std::unique_ptr<testenv::Session> session;
    QStringList roles;   // dropped at the end

    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        basGlobal::gTrackVer = 1.0f;
        session = std::make_unique<testenv::Session>(QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower().left(20));
        basSQL::Chk_HelperObjects();
        ASSERT_EQ(basGlobal::gAbort, 0);
    }
    void TearDown() override {
        session.reset();
        for (QString r : roles)
            testenv::psql("postgres", QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(r.replace(QLatin1String("\""), QLatin1String("\"\""))), true);
        basMisc::setStatusSurface(nullptr);
    }
    testenv::TestDatabase& db() { return session->db; }
    QString psql(const QString& sql) { return db().psql(sql); }
    // A role of the test's own, made with psql.
    QString makeRole(const QString& base, const QString& options = QStringLiteral("LOGIN")) {
        const QString r = role(base);
        roles << r;
        const QString quoted = QString(r).replace(QLatin1String("\""), QLatin1String("\"\""));
        testenv::psql("postgres", QStringLiteral("DROP ROLE IF EXISTS \"%1\"; CREATE ROLE \"%1\" %2").arg(quoted, options));
        return r;
    }
    // Whether a role logs on to the test database with a password, through the real driver.
    bool logsOn(const QString& user, const QString& password) {
        ado::Connection c;
        try {
            c.Open(QStringLiteral("DSN=%1;UID=%2;PWD=%3").arg(db().dsn(), ado::connectionValue(user), ado::connectionValue(password)));
            return true;
        } catch (const platform::Error&) {
            return false;
        }
    }
    // Runs a program of the cluster (psql, pg_dump) as the superuser; its output, or a failure.
    static QString pgTool(const QString& tool, const QStringList& args, int* exitCode = nullptr) {
        const testenv::Cluster& c = testenv::cluster();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), c.suPassword);
        p.setProcessEnvironment(env);
        p.start(c.pgbin + QLatin1Char('/') + tool,
                QStringList{QStringLiteral("-h"), c.host, QStringLiteral("-p"), QString::number(c.port), QStringLiteral("-U"), c.su} +
                    args);
        p.waitForFinished(120000);
        if (exitCode) *exitCode = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    }
};

} // namespace admintest
