// The administration windows' rules as the user meets them: which privileges controls each box
// enables and ticks, which msysconf row each tuning control writes (and that the change is
// logged and shown), and the remote command window's refusal of a NUL in any field
// before it connects.
#include "AdminFixture.h"
#include "MSysConf.h"
#include "RexecServer.h"
#include "controls/rexec/Kx_rExec.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "controls/grid/DataGrid.h"
#include "frmGroups.h"
#include "frmPrivileges.h"
#include "frmTracking.h"
#include "frmUsers.h"
#include "frmRexec.h"
#include "frmTunedb.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace admintest;

namespace {
struct AdminRules : Admin {
    void TearDown() override {
        forms::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Admin::TearDown();
    }
};

QList<bool> checks(const QTreeWidget* t) {
    QList<bool> out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) out << (t->topLevelItem(i)->checkState(0) == Qt::Checked);
    return out;
}
QList<bool> checks(const QListWidget* l) {
    QList<bool> out;
    for (int i = 0; i < l->count(); ++i) out << (l->item(i)->checkState() == Qt::Checked);
    return out;
}
} // namespace

// ---- enable and visible rules

TEST_F(AdminRules, PrivilegeBoxesEnableAndTickAsTheirRulesSay) {
    makeRole("rule_user");   // a name in each list
    makeRole("rule_group", "NOLOGIN");
    psql("CREATE TABLE a (x int); CREATE TABLE b (x int); CREATE SEQUENCE c;");
    frmPrivileges w;
    ASSERT_GE(w.lvClass->topLevelItemCount(), 3);
    ASSERT_GT(w.lstUsers->count(), 0);
    ASSERT_GT(w.lstGroups->count(), 0);
    QList<QWidget*> grantees = {w.lstUsers, w.lstGroups, w.cmdAllUsers, w.cmdNoUsers, w.cmdAllGroups, w.cmdNoGroups};
    auto enabled = [](const QList<QWidget*>& ws) {
        QList<bool> out;
        for (QWidget* x : ws) out << x->isEnabled();
        return out;
    };
    const QList<bool> allOn(6, true), allOff(6, false);
    // The RULE privilege does nothing on this server and is never offered.
    auto privilegeEnabled = [&] {
        QList<bool> out;
        for (int i = 1; i <= 4; ++i) out << w.chkPrivilege[i]->isEnabled();
        return out;
    };
    auto privilegeTicked = [&] {
        QList<bool> out;
        for (int i = 1; i <= 4; ++i) out << w.chkPrivilege[i]->isChecked();
        return out;
    };
    EXPECT_TRUE(w.lvClass->isEnabled());
    EXPECT_EQ(enabled(grantees), allOn);
    EXPECT_EQ(privilegeEnabled(), QList<bool>(4, true));
    EXPECT_FALSE(w.chkPrivilege[5]->isEnabled());

    // The class box: ticked, every class checked and the list locked; unticked, the list free
    // again with its marks kept.
    w.lvClass->topLevelItem(1)->setCheckState(0, Qt::Checked);
    w.chkAll->setChecked(true);
    EXPECT_EQ(checks(w.lvClass), QList<bool>(w.lvClass->topLevelItemCount(), true));
    EXPECT_FALSE(w.lvClass->isEnabled());
    w.chkAll->setChecked(false);
    EXPECT_TRUE(w.lvClass->isEnabled());
    EXPECT_EQ(checks(w.lvClass), QList<bool>(w.lvClass->topLevelItemCount(), true)) << "the marks stay";
    EXPECT_EQ(enabled(grantees), allOn) << "the class box touches no grantee control";

    // The "All" privilege: ticked, the others ticked and locked; unticked, freed and still ticked.
    w.chkPrivilege[2]->setChecked(true);
    w.chkPrivilege[0]->setChecked(true);
    EXPECT_EQ(privilegeTicked(), QList<bool>(4, true));
    EXPECT_EQ(privilegeEnabled(), QList<bool>(4, false));
    w.chkPrivilege[0]->setChecked(false);
    EXPECT_EQ(privilegeEnabled(), QList<bool>(4, true));
    EXPECT_EQ(privilegeTicked(), QList<bool>(4, true));
    EXPECT_TRUE(w.lvClass->isEnabled());

    // PUBLIC: the name lists and their buttons locked, their ticks kept.
    w.lstUsers->item(0)->setCheckState(Qt::Checked);
    const QList<bool> users = checks(w.lstUsers);
    w.chkPublic->setChecked(true);
    EXPECT_EQ(enabled(grantees), allOff);
    EXPECT_TRUE(w.lvClass->isEnabled());
    EXPECT_EQ(privilegeEnabled(), QList<bool>(4, true));
    w.chkPublic->setChecked(false);
    EXPECT_EQ(enabled(grantees), allOn);
    EXPECT_EQ(checks(w.lstUsers), users);

    // Select All and Deselect All act on their own list alone.
    const QList<bool> groups = checks(w.lstGroups);
    w.cmdAllUsers->click();
    EXPECT_EQ(checks(w.lstUsers), QList<bool>(w.lstUsers->count(), true));
    EXPECT_EQ(checks(w.lstGroups), groups);
    w.cmdAllGroups->click();
    w.cmdNoUsers->click();
    EXPECT_EQ(checks(w.lstUsers), QList<bool>(w.lstUsers->count(), false));
    EXPECT_EQ(checks(w.lstGroups), QList<bool>(w.lstGroups->count(), true));
    w.cmdNoGroups->click();
    EXPECT_EQ(checks(w.lstGroups), QList<bool>(w.lstGroups->count(), false));
}

// ---- status texts

TEST_F(AdminRules, EachWindowLeavesItsStatusText) {
    const QString group = makeRole("status_group", "NOLOGIN");
    answers.answers = {ui::vbOK, ui::vbOK};   // the tuning table: create it; the "created" box
    // The statuses the window begins, in order, as the log keeps them; the status panel keeps
    // the last one.
    const struct {
        const char* window;
        std::function<void()> open;
        QStringList statuses;
    } cases[] = {
        {"frmUsers", [] { forms::DefaultInstance<frmUsers>(); }, {"Retrieving User Information..."}},
        // the load resolves the first group's members as if its row had been clicked
        {"frmGroups", [] { forms::DefaultInstance<frmGroups>(); }, {"Retrieving Group Information...", "Retrieving Group Members..."}},
        {"frmGroups row", [&] {
             DataGrid* g = forms::DefaultInstance<frmGroups>()->grid();
             for (int i = 0; i < g->RowCount(); ++i)
                 if (g->list()->topLevelItem(i)->text(0) == group) g->lvData_ItemClick(g->list()->topLevelItem(i));
         }, {"Retrieving Group Members..."}},
        {"frmPrivileges", [] { forms::DefaultInstance<frmPrivileges>(); }, {"Retrieving Class User & Group Names..."}},
        {"frmTracking", [] { forms::DefaultInstance<frmTracking>(); }, {"Loading Revision Tracking Options..."}},
        {"frmTunedb", [] { forms::DefaultInstance<frmTunedb>(); }, {"Creating MSysConf Table...", "Retrieving db Config data..."}},
    };
    for (const auto& c : cases) {
        surface.panels.clear();
        basMisc::ClearLogView();
        c.open();
        EXPECT_EQ(surface.panels.value(1), c.statuses.last() + " Done.") << c.window;
        QStringList begun;
        for (const QString& l : testenv::logTexts())
            if (l.endsWith("...") && !l.startsWith("Executing: ")) begun << l;
        EXPECT_EQ(begun, c.statuses) << c.window;
    }
}

// ---- what a setting writes

TEST_F(AdminRules, EachTuningControlWritesItsOwnRow) {
    answers.answers = {ui::vbOK, ui::vbOK};   // create the table; the "created" box
    auto* w = forms::DefaultInstance<frmTunedb>();
    ASSERT_EQ(basGlobal::gAbort, 0);
    auto rows = [&] { return psql("SELECT string_agg(config || '=' || nvalue, ',' ORDER BY config) FROM msysconf").trimmed(); };
    ASSERT_EQ(rows(), "101=0,102=10,103=100");
    const struct {
        const char* control;
        std::function<void()> act;
        const char* rows;
        const char* sent;
    } cases[] = {
        {"txtCache", [&] { w->txtCache->setText("500"); }, "101=0,102=10,103=500", "UPDATE msysconf SET nvalue = '500' WHERE config = 103"},
        {"txtDelay", [&] { w->txtDelay->setText("3"); }, "101=0,102=3,103=500", "UPDATE msysconf SET nvalue = '3' WHERE config = 102"},
        {"kxsLocal Yes", [&] { w->kxsLocal->list()->setCurrentIndex(w->kxsLocal->list()->findText("Yes")); }, "101=1,102=3,103=500",
         "UPDATE msysconf SET nvalue = '1' WHERE config = 101"},
        {"txtCache again", [&] { w->txtCache->setText("7"); }, "101=1,102=3,103=7", "UPDATE msysconf SET nvalue = '7' WHERE config = 103"},
        {"kxsLocal No", [&] { w->kxsLocal->list()->setCurrentIndex(w->kxsLocal->list()->findText("No")); }, "101=0,102=3,103=7",
         "UPDATE msysconf SET nvalue = '0' WHERE config = 101"},
    };
    for (const auto& c : cases) {
        basMisc::ClearLogView();
        c.act();
        EXPECT_EQ(rows(), c.rows) << c.control;
        EXPECT_EQ(testenv::executed(), QStringList{c.sent}) << c.control << ": logged as it is sent";
        EXPECT_EQ(surface.sql, c.sent) << c.control << ": shown in the SQL view";
    }
    EXPECT_EQ(answers.messages.size(), 2u) << answers.prompts().join("\n").toStdString();
}

// ---- refusals before sending

TEST_F(AdminRules, RemoteCommandRefusesANulInAnyFieldBeforeConnecting) {
    QStringList reports;
    platform::setErrorReporter([&](const platform::Error& e, const QString& where) { reports << where + ": " + e.Description; });
    // A service that never answers a connection: a window that connected first would wait for
    // the connection and show "Unable to Connect!" instead of refusing.
    rexectest::Silent silent;
    auto* w = forms::DefaultInstance<frmRexec>();
    w->Remmick->setRemotePort(silent.port());
    w->Remmick->setConnectTimeout(3000);
    w->txtHost->setText("127.0.0.1");
    const QString nul(QChar(0));
    const struct {
        const char* field;
        QLineEdit* box;
    } fields[] = {{"command", w->txtCmd}, {"user", w->txtUID}, {"password", w->txtPWD}};
    for (const auto& f : fields) {
        w->txtCmd->setText("uptime");
        w->txtUID->setText("scott");
        w->txtPWD->setText("tiger");
        f.box->setText(f.box->text() + nul + "rm -rf x");
        w->txtOP->setPlainText("earlier output");
        reports.clear();
        QElapsedTimer t;
        t.start();
        w->cmdExecute_Click();
        EXPECT_LT(t.elapsed(), 2500) << f.field << ": refused without waiting for a connection";
        EXPECT_EQ(reports, QStringList{"frmRexec, cmdExecute_Click: Invalid procedure call or argument"}) << f.field;
        EXPECT_EQ(w->txtOP->toPlainText(), "earlier output") << f.field;
        EXPECT_TRUE(w->cmdExecute->isEnabled()) << f.field;
    }
    platform::setErrorReporter({});
    basMisc::InstallErrorReporting();
}
