/*
 * Gives each test a logged-on session in a database of its own and takes it down again. SetUp
 * points the program's globals, status surface and connection string at the test's objects, then
 * runs the helper-object check, which must raise no message box. Tests drive forms on that
 * connection and compare the result with what q() reads through psql. TearDown unwinds in order:
 * forms go first, while the connection still exists, and the database goes last.
 */
#pragma once
// A logged-on session for the table windows: a database of the test's own with the helper
// set, a status surface that keeps the SQL view, the dialog responder and the error reporter.
#include "AppSession.h"
#include "HelperObjects.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "platform/forms/Forms.h"
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


struct SqlViewSurface : testenv::FakeStatusSurface {
    QString sqlView;
    void setSQLView(const QString& t) override { sqlView = t; }
    QString SQLView() const override { return sqlView; }
};

struct TablesSession : ::testing::Test {
    std::unique_ptr<testenv::TestDatabase> db;
    testenv::ScriptedResponder responder;
    SqlViewSurface surface;
    QTemporaryDir dir;

    virtual QString databaseName() const { return "tables"; }
    void SetUp() override {
        db = std::make_unique<testenv::TestDatabase>(databaseName());
        basGlobal::gLogFile = dir.filePath("Corvane.log");
        basGlobal::gLogging = false;
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        testenv::logOn(*db);
        basGlobal::gConnectString = db->connectString(true);
        basSQL::Chk_HelperObjects();
        ASSERT_EQ(basGlobal::gAbort, 0);
        ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    }
    // The surface is a member of the fixture, so the global pointer to it is cleared before the
    // fixture dies.
    void TearDown() override {
        forms::UnloadAll();
        flush();
        testenv::logOff();
        basMisc::setStatusSurface(nullptr);
        basGlobal::gCommentOID = 0;
        basGlobal::gCommentForm.clear();
        db.reset();
    }
    // Runs pending deleteLater() calls at once, since a test body never returns to the event loop.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString q(const QString& sql) const { return db->psql(sql).trimmed(); }
    // The error boxes the reporter showed.
    QStringList errors() const {
        QStringList out;
        for (const auto& m : responder.messages)
            if (m.prompt.startsWith("An error has occured")) out << m.prompt;
        return out;
    }
};
