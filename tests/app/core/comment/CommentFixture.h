#pragma once
#include "AppSession.h"
// A session on a database of the test's own with the helper set, a status surface, the dialog
// responder and the error reporter.
#include "HelperObjects.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Status.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "platform/forms/Forms.h"
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct CommentSession : ::testing::Test {
    std::unique_ptr<testenv::TestDatabase> db;
    testenv::ScriptedResponder responder;
    QTemporaryDir dir;
    std::unique_ptr<testenv::FakeStatusSurface> main;   // shows the status and the SQL view
    std::unique_ptr<QMdiArea> area;                     // hosts the editor as the frame would

    void SetUp() override {
        db = std::make_unique<testenv::TestDatabase>("comment");
        basGlobal::gLogFile = dir.filePath("Corvane.log");
        basGlobal::gLogging = false;
        basMisc::InstallErrorReporting();
        basMisc::ClearLogView();
        main = std::make_unique<testenv::FakeStatusSurface>();
        basMisc::setStatusSurface(main.get());
        area = std::make_unique<QMdiArea>();
        forms::setMdiArea(area.get());
        area->show();
        testenv::logOn(*db);
        basSQL::Chk_HelperObjects();
        ASSERT_EQ(basGlobal::gAbort, 0);
        ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    }
    void TearDown() override {
        forms::UnloadAll();
        flush();
        basMisc::setStatusSurface(nullptr);
        main.reset();
        forms::setMdiArea(nullptr);
        area.reset();
        testenv::logOff();
        basGlobal::gCommentOID = 0;
        basGlobal::gCommentForm.clear();
        db.reset();
    }
    // Lets windows closed with WA_DeleteOnClose go.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A helper view's text column in brackets (psql trims its output); "" for null.
    QString viewed(const QString& column, const QString& view, const QString& where) const {
        return db->psql("SELECT DISTINCT '[' || " + column + " || ']' FROM " + view + " WHERE " + where);
    }
    qint64 oidOf(const QString& expr) const { return db->psql("SELECT (" + expr + ")::oid::int8").trimmed().toLongLong(); }
    // The comment rows stored for a key, each in brackets (psql trims its output); "" for none.
    QString stored(qint64 key) const {
        return db->psql("SELECT string_agg('[' || description || ']', '') FROM corvane_desc WHERE objoid = " +
                        QString::number(key));
    }
};
