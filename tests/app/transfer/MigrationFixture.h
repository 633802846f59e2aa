#pragma once
// A logged-on session with the wizard window: the run's status surface, a scripted responder,
// a log file of the test's own, and the steps a user takes through the wizard's pages.
#include "../../platform/catalog/SqliteSource.h"
#include "AppSession.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "frmMigration.h"
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct MigrationTest : ::testing::Test {
    testenv::FakeStatusSurface surface;
    testenv::ScriptedResponder responder;
    QTemporaryDir logDir;
    std::unique_ptr<testenv::Session> session;

    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        basGlobal::gLogging = false;
        basGlobal::gLogFile = logDir.filePath(QStringLiteral("corvane.log"));
    }
    void TearDown() override {
        session.reset();
        basMisc::setStatusSurface(nullptr);
    }
    void logOn(const QString& name) { session = std::make_unique<testenv::Session>(name); }
    QString psql(const QString& sql) { return session->db.psql(sql); }
    QString logFile() const {
        QFile f(basGlobal::gLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Through the pages with every table, every table's rows and every foreign key ticked.
    static void walk(frmMigration& w) {
        w.cmdNext_Click();
        ASSERT_EQ(w.tabWizard->currentIndex(), 1) << w.txtStatus->toPlainText().toStdString();
        w.cmdSelect_Click(0);
        w.cmdNext_Click();
        w.cmdSelect_Click(1);
        w.cmdNext_Click();
        ASSERT_EQ(w.tabWizard->currentIndex(), 3);
        w.cmdSelect_Click(2);
        w.cmdMigrate_Click();
    }
    static void chooseDatasource(frmMigration& w, const QString& dsn) {
        w.optType_Click(1);
        w.cboDatasource->setCurrentIndex(w.cboDatasource->findText(dsn));
        ASSERT_EQ(w.cboDatasource->currentText(), dsn);
    }
};
