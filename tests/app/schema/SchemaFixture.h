#pragma once
// A session on a database of the test's own with the helper set, the dialog responder, the
// error reporter and a status surface that keeps the SQL view, as the schema windows see them.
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
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


namespace schematest {

struct Surface : testenv::FakeStatusSurface {
    QString sql;
    void setSQLView(const QString& text) override { sql = text; }
    QString SQLView() const override { return sql; }
};

struct SchemaSession : ::testing::Test {
    std::unique_ptr<testenv::TestDatabase> db;
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder responder;
    QTemporaryDir dir;
    Surface surface;

    virtual QString databaseName() const { return QStringLiteral("schema"); }

    void SetUp() override {
        db = std::make_unique<testenv::TestDatabase>(databaseName());
        basGlobal::gLogFile = dir.filePath("Corvane.log");
        basGlobal::gLogging = false;
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        testenv::logOn(*db);
        basGlobal::gConnectString = db->connectString();
        basGlobal::gTracking = false;
        basSQL::Chk_HelperObjects();
        ASSERT_EQ(basGlobal::gAbort, 0);
        ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    }
    void TearDown() override {
        forms::UnloadAll();
        flush();
        basMisc::setStatusSurface(nullptr);
        basGlobal::gTracking = false;
        testenv::logOff();
        basGlobal::gCommentOID = 0;
        basGlobal::gCommentForm.clear();
        db.reset();
    }
    // Lets windows closed with WA_DeleteOnClose go.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString q(const QString& sql) const { return db->psql(sql).trimmed(); }
    // The prompts asked since the last call, and forgets them.
    QStringList asked() {
        QStringList out = responder.prompts();
        responder.messages.clear();
        return out;
    }
    static QStringList entries(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Selects the entry of that text as a click would (the first of several).
    static void pick(QListWidget* list, const QString& text, int nth = 0) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text && nth-- == 0) {
                list->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
};

} // namespace schematest
