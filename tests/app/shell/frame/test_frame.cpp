// The main window's frame: the first start on an empty registry, the layout kept across a
// restart, docking by the stored numbers and by dropping a pane, the output surface (log view,
// status panels), the copy button, the revision-tracking read at load, the printer chosen at
// load, and a failing cosmetic step of the load that does not skip the checks after it.
#include "FrameKit.h"
#include "ProgramPrinter.h"
#include "utilities/KxUtils.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Twips.h"
#include "platform/sidebar/SideBar.h"
#include <QClipboard>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>
#include "FrameKeys.h"
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace framekit;

namespace {
struct FrameTest : ::testing::Test {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"frame"};
    Frame frame{db};
    void SetUp() override { resetGlobals(); }
    void TearDown() override {
        frmMain::setLoadStepHook({});
        basMisc::setPrinterListSource({});
        resetGlobals();
    }
};
} // namespace

TEST_F(FrameTest, FirstStartWithAnEmptyRegistry) {
    frame.start();
    frmMain& w = *frame.w;
    EXPECT_TRUE(answers.messages.empty()) << answers.prompts().join("|").toStdString();
    EXPECT_TRUE(basGlobal::gConnection.IsOpen());   // the logon ran
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_class WHERE relname = 'corvane_param'").trimmed(), "1");   // and the helper check
    EXPECT_EQ(w.objectName(), "frmMain");
    EXPECT_EQ(w.windowTitle(), db.dsn() + " - Corvane v" + basMisc::ProgramVersion());   // set by the logon
    EXPECT_TRUE(w.picSideBar->isVisible());
    EXPECT_TRUE(w.picSQLPane->isVisible());
    EXPECT_EQ(w.sideBarDock(), 3);
    EXPECT_EQ(w.sqlPaneDock(), 2);
    EXPECT_TRUE(w.mnuWindowViewBB->isChecked());
    EXPECT_TRUE(w.mnuWindowViewSQLPane->isChecked());
    EXPECT_EQ(w.lblVersion->text(), "Version " + basMisc::ProgramVersion());
    EXPECT_EQ(w.panel(3), "Connected to: " + db.dsn());
    EXPECT_EQ(forms::mdiArea(), w.mdiArea);
    EXPECT_EQ(basMisc::statusSurface(), &w);
    EXPECT_TRUE(w.cmdSQL->isDefault());
    EXPECT_EQ(w.cmdCopy->toolTip(), "Copy the contents of the SQL pane to the clipboard.");
    // The side bar: four folders, 23 items, in the table's order.
    EXPECT_EQ(w.sbMain->FolderKeys(), QStringList({"Schema", "System", "Tools", "Utilities"}));
    EXPECT_EQ(w.sbMain->Folders("System")->ItemKeys(),
              QStringList({"Vacuum", "Analyze", "Tune db", "Users", "Groups", "Tracking"}));
    int items = 0;
    for (const QString& f : w.sbMain->FolderKeys()) items += int(w.sbMain->Folders(f)->ItemKeys().size());
    EXPECT_EQ(items, 23);
    EXPECT_EQ(w.sbMain->ImageKeys().size(), 24);
    // The bottom pane's room between the buttons and the logo: two fifths SQL, three fifths log.
    EXPECT_NEAR(double(w.txtLog->width()) / w.txtSQLPane->width(), 1.5, 0.05);
    EXPECT_EQ(w.txtLog->x(), w.txtSQLPane->x() + w.txtSQLPane->width());
    EXPECT_GE(w.imgLogo->x(), w.txtLog->x() + w.txtLog->width() - 1);

    frame.close();
    EXPECT_EQ(reg("Button Bar"), "1");
    EXPECT_EQ(reg("SQL Pane"), "1");
    EXPECT_EQ(reg("Button Bar Pos"), "003");
    EXPECT_EQ(reg("SQL Pane Pos"), "002");
}

TEST_F(FrameTest, HiddenSideBarAndMovedPanesSurviveARestart) {
    frame.start();
    frame.w->mnuWindowViewBB_Click();
    EXPECT_FALSE(frame.w->picSideBar->isVisible());
    EXPECT_FALSE(frame.w->mnuWindowViewBB->isChecked());
    EXPECT_FALSE(basGlobal::gButtonBar);
    frame.w->dockSideBar(4);
    frame.w->dockSQLPane(1);
    frame.close();
    EXPECT_EQ(reg("Button Bar"), "0");
    EXPECT_EQ(reg("Button Bar Pos"), "004");
    EXPECT_EQ(reg("SQL Pane Pos"), "001");

    frame.start();
    EXPECT_FALSE(frame.w->picSideBar->isVisible());
    EXPECT_FALSE(frame.w->mnuWindowViewBB->isChecked());
    EXPECT_TRUE(frame.w->picSQLPane->isVisible());
    EXPECT_EQ(frame.w->sideBarDock(), 4);
    EXPECT_EQ(frame.w->sqlPaneDock(), 1);
    // Showing it again and hiding the SQL pane, likewise.
    frame.w->mnuWindowViewBB_Click();
    frame.w->mnuWindowViewSQLPane_Click();
    frame.close();
    EXPECT_EQ(reg("Button Bar"), "1");
    EXPECT_EQ(reg("SQL Pane"), "0");
    frame.start();
    EXPECT_TRUE(frame.w->picSideBar->isVisible());
    EXPECT_FALSE(frame.w->picSQLPane->isVisible());
}

TEST_F(FrameTest, StoredDockValuesThePaneCannotTakeKeepTheDefault) {
    setReg("Button Bar Pos", KxUtils::ValDWord, 1);   // a side bar at the top: not allowed
    setReg("SQL Pane Pos", KxUtils::ValDWord, 9);
    frame.start();
    EXPECT_EQ(frame.w->sideBarDock(), 3);
    EXPECT_EQ(frame.w->sqlPaneDock(), 2);
}

// A pane is moved by the platform's own drag: the side bar can land only on the left or the
// right, the bottom pane only at the top or the bottom, neither floats, and the side it landed
// on is the side stored at the end.
TEST_F(FrameTest, APaneLandsOnlyOnItsOwnSidesAndThatSideIsKept) {
    frame.start();
    frmMain& w = *frame.w;
    EXPECT_EQ(w.picSideBar->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(w.picSQLPane->allowedAreas(), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    for (QDockWidget* pane : {w.picSideBar, w.picSQLPane}) {
        EXPECT_TRUE(pane->features() & QDockWidget::DockWidgetMovable);
        EXPECT_FALSE(pane->features() & QDockWidget::DockWidgetFloatable);
        EXPECT_FALSE(pane->isAreaAllowed(pane == w.picSideBar ? Qt::TopDockWidgetArea : Qt::LeftDockWidgetArea));
    }
    // where a drag puts them (the main window's own re-docking), the stored values follow
    w.addDockWidget(Qt::RightDockWidgetArea, w.picSideBar);
    w.addDockWidget(Qt::TopDockWidgetArea, w.picSQLPane);
    EXPECT_EQ(w.sideBarDock(), 4);
    EXPECT_EQ(w.sqlPaneDock(), 1);
    ASSERT_TRUE(w.MDIForm_Unload());
    EXPECT_EQ(KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane", "Button Bar Pos", "-").toInt(), 4);
    EXPECT_EQ(KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane", "SQL Pane Pos", "-").toInt(), 1);
}

TEST_F(FrameTest, TheFrameSpringsBackToItsLeastSize) {
    frame.start();
    frame.w->showNormal();
    frame.w->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(frame.w->width(), forms::TwipsToPixels(4800));
    EXPECT_GE(frame.w->height(), forms::TwipsToPixels(3500));
}

TEST_F(FrameTest, LogViewStatusPanelsAndCopy) {
    frame.start();
    frmMain& w = *frame.w;
    basMisc::LogLine("first line");
    basMisc::BeginStatus("Loading Tables...");
    EXPECT_EQ(w.panel(1), "Loading Tables...");
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::WaitCursor);
    basMisc::EndStatus();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.panel(1), "Loading Tables... Done.");
    EXPECT_TRUE(w.panel(2).endsWith(" Secs."));
    // Shown with LF line breaks, the caret on the last line.
    const QString shown = w.txtLog->toPlainText();
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_EQ(shown, QString(basMisc::LogViewText()).replace("\r\n", "\n"));
    EXPECT_TRUE(shown.split('\n').last().contains(" - Done - "));
    EXPECT_EQ(shown.mid(w.txtLog->textCursor().position()), shown.split('\n').last());

    w.setPanel(3, "Connected to: demo");
    w.setPanel(4, "Username: alice");
    EXPECT_EQ(w.panel(3), "Connected to: demo");
    EXPECT_EQ(w.panel(4), "Username: alice");

    w.setSQLPaneText("SELECT 1\r\nFROM x");
    EXPECT_EQ(w.txtSQLPane->toPlainText(), "SELECT 1\nFROM x");
    EXPECT_EQ(w.SQLPaneText(), "SELECT 1\r\nFROM x");
    w.cmdCopy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "SELECT 1\nFROM x");
    EXPECT_EQ(w.panel(1), "SQL Copied to clipboard.");
}

TEST_F(FrameTest, SavedPrinterBecomesTheProgramsPrinterOnlyWhenInstalled) {
    basMisc::setPrinterListSource([] { return QStringList({"Office Laser", "Label Printer"}); });
    basMisc::SetProgramPrinter("Office Laser");
    setReg("Printer", KxUtils::ValString, "Label Printer");
    frame.start();
    EXPECT_EQ(basMisc::ProgramPrinter(), "Label Printer");
    frame.close();

    setReg("Printer", KxUtils::ValString, "label printer");   // the name must match exactly
    basMisc::SetProgramPrinter("Office Laser");
    frame.start();
    EXPECT_EQ(basMisc::ProgramPrinter(), "Office Laser");
    frame.close();
    setReg("Printer", KxUtils::ValString, "No Current Printer Selected.");
    frame.start();
    EXPECT_EQ(basMisc::ProgramPrinter(), "Office Laser");
}

namespace {
// The first start creates the helper objects; the tests then set the tracking rows themselves.
struct TrackingTest : FrameTest {
    void SetUp() override {
        FrameTest::SetUp();
        frame.start();
        frame.close();
        answers.messages.clear();
        basMisc::ClearLogView();
    }
    void setRows(const QString& row2, const QString& row3) {
        db.psql("DELETE FROM corvane_param WHERE param_id IN (2, 3); INSERT INTO corvane_param (param_id, param_value) VALUES (2, '" +
                row2 + "'), (3, '" + row3 + "');");
    }
};
} // namespace

TEST_F(TrackingTest, RevisionTrackingReadAtLoad) {
    struct Case { QString row2, row3; bool tracking; float version; };
    const Case cases[] = {
        {"Y", "2.5", true, 2.5f},
        {"y", "7", false, 1.0f},   // lower case leaves tracking off and the version as it was
        {"N", "3", false, 1.0f},
    };
    for (const Case& c : cases) {
        setRows(c.row2, c.row3);
        basGlobal::gTracking = !c.tracking;
        basGlobal::gTrackVer = 1.0f;
        frame.start();
        EXPECT_EQ(basGlobal::gTracking, c.tracking) << c.row2.toStdString();
        EXPECT_FLOAT_EQ(basGlobal::gTrackVer, c.version) << c.row2.toStdString();
        EXPECT_TRUE(basMisc::LogViewText().contains("Executing: SELECT param_value FROM corvane_param WHERE param_id = 2"));
        EXPECT_TRUE(answers.messages.empty());
        frame.close();
        EXPECT_FALSE(basGlobal::gConnection.IsOpen());   // the unload closes the session
        basMisc::ClearLogView();
    }
}

TEST_F(TrackingTest, UnreadableVersionIsReportedAndThePrinterNotChosen) {
    setRows("Y", "two");
    basMisc::setPrinterListSource([] { return QStringList({"Office Laser"}); });
    basMisc::SetProgramPrinter("Default");
    setReg("Printer", KxUtils::ValString, "Office Laser");
    frame.start();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.contains("frmMain, MDIForm_Load")) << answers.messages[0].prompt.toStdString();
    EXPECT_EQ(basMisc::ProgramPrinter(), "Default");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TrackingTest, AFailingCosmeticStepDoesNotSkipTheChecks) {
    setRows("Y", "4");
    for (int failing : {5, 6}) {
        basGlobal::gTracking = false;
        answers.messages.clear();
        frmMain::setLoadStepHook([failing](int step) {
            if (step == failing) throw platform::Error(5, "Invalid procedure call or argument");
        });
        frame.start();
        EXPECT_EQ(answers.messages.size(), 1u) << failing;   // reported ...
        EXPECT_TRUE(basGlobal::gTracking) << failing;         // ... and the load went on
        EXPECT_FLOAT_EQ(basGlobal::gTrackVer, 4.0f);
        frame.close();
    }
    // A failure in the load's own sequence still skips what follows it.
    frmMain::setLoadStepHook([](int step) {
        if (step == 10) throw platform::Error(5, "Invalid procedure call or argument");
    });
    basGlobal::gTracking = false;
    frame.start();
    EXPECT_FALSE(basGlobal::gTracking);
}

// Not a check: with CORVANE_SCREENSHOT naming a file, the logged-on main window is saved there
// as a picture for looking at by eye.
TEST_F(FrameTest, Screenshot) {
    const QString file = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (file.isEmpty()) GTEST_SKIP() << "CORVANE_SCREENSHOT not set";
    frame.start();
    frmMain& w = *frame.w;
    w.showNormal();
    w.resize(1024, 700);
    w.mnuFileOptions_Click();
    w.setSQLPaneText("SELECT relname\r\n  FROM pg_class\r\n WHERE relkind = 'r'");
    w.sbMain_FolderItemHiLite("Tables");
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(file));
}

// Alt+S both opens a menu and presses the active child window's "&Save": the platform calls
// it ambiguous and would only move the focus; the child window's button is pressed.
TEST(FrameKeys, TheActiveChildWindowsButtonWins) {
    QMainWindow top;
    auto* area = new QMdiArea(&top);
    top.setCentralWidget(area);
    top.menuBar()->addMenu(QStringLiteral("&Schema"));
    basMisc::FrameKeys filter(area, top.menuBar());
    qApp->installEventFilter(&filter);
    auto* child = new QWidget;
    auto* save = new QPushButton(QStringLiteral("&Save"), child);
    auto* other = new QPushButton(QStringLiteral("&Load"), child);
    area->addSubWindow(child)->show();
    top.show();
    area->setActiveSubWindow(area->subWindowList().first());
    int saved = 0, loaded = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++loaded; });
    QShortcutEvent ambiguous(QKeySequence(Qt::ALT | Qt::Key_S), 0, true);
    QApplication::sendEvent(top.menuBar(), &ambiguous);
    QTest::qWait(300);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(loaded, 0);
    // a key no button of the child window has is left to the platform
    QShortcutEvent none(QKeySequence(Qt::ALT | Qt::Key_Q), 0, true);
    QApplication::sendEvent(top.menuBar(), &none);
    QTest::qWait(150);
    EXPECT_EQ(saved + loaded, 1);
    qApp->removeEventFilter(&filter);
}
