#pragma once
// The session state a logon test starts from: no connection, a registry of its own, scripted
// answers, recorded error reports, a status bar stand-in and an end of process that records.
#include "AppSession.h"
#include "ScriptedResponder.h"
#include "TestEnv.h"
#include "Session.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "frmODBCLogon.h"
#include "platform/err/Err.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QMap>
#include <gtest/gtest.h>

namespace logontest {

struct Report {
    platform::Error error;
    QString where;
};

// Answers the next modal logon dialog like a user would: picks a datasource, types, OK.
inline void answerLogon(const QString& dsn, const QString& user, const QString& password, bool cancel = false) {
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<frmODBCLogon*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no logon dialog shown";
            return;
        }
        if (cancel) return dlg->cmdCancel_Click();
        dlg->cboDSNList->setCurrentIndex(dlg->cboDSNList->findText(dsn));
        dlg->txtUID->setText(user);
        dlg->txtPWD->setText(password);
        dlg->cmdOK_Click();
    });
}

class LogonTest : public ::testing::Test {
protected:
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::FakeStatusSurface panels;
    std::vector<Report> reports;
    int endRequests = 0;

    void SetUp() override {
        using namespace basGlobal;
        if (gConnection.IsOpen()) gConnection.Close();
        gDatasource.clear();
        gUsername.clear();
        gPassword.clear();
        gConnectString.clear();
        gAbort = 0;
        gCmdLinePwdUsed = false;
        gCommandLine = QStringList();
        basMisc::setStatusSurface(&panels);
        basMisc::setEndProcessHook([this] { ++endRequests; });
        platform::setErrorReporter([this](const platform::Error& e, const QString& where) { reports.push_back({e, where}); });
    }
    void TearDown() override {
        if (basGlobal::gConnection.IsOpen()) basGlobal::gConnection.Close();
        basMisc::setStatusSurface(nullptr);
        basMisc::setEndProcessHook({});
        platform::setErrorReporter({});
        basGlobal::gCommandLine.reset();
    }

    static const testenv::Cluster& pg() { return testenv::cluster(); }
    // The database the session is on, asked through the session itself.
    static QString currentDatabase() {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT current_database()"), basGlobal::gConnection);
        return rs.Fields(0).Text();
    }
    static QByteArray odbcIni() {
        QFile f(testenv::odbcIniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace logontest
