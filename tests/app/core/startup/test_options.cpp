// The options window: shows the saved logging settings, OK saves them and puts them in force
// at once, the close box keeps nothing, the file dialog's Cancel changes nothing.
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Settings.h"
#include "Status.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "frmOptions.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "platform/forms/Forms.h"
#include <gtest/gtest.h>

namespace {

// Opens the options window and compares three places that must agree or differ: its widgets, the
// stored settings and the basGlobal variables. The window fills itself from the registry when it
// is constructed, so stored values have to be written before that. OK copies the widgets to both
// the registry and the variables, and LogLine then follows the variables. The scripted responder
// supplies file dialog answers and records the messages; SetUp installs error reporting and loads
// the settings before each test body.
struct Options : ::testing::Test {
    testenv::RegistryFolder folder;
    QTemporaryDir dir;
    testenv::ScriptedResponder answers;
    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::ReadSettings();
    }
    // Returns an empty string when the file cannot be opened, so a missing log and an empty one
    // look the same to the caller.
    static QString fileText(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(Options, LoadShowsTheRegistry) {
    basMisc::WriteSetting(basMisc::settings::Logging, QStringLiteral("1"));
    // The stored numbers are not Qt's: here 1 is checked and 2 is dimmed, while
    // Qt::PartiallyChecked is 1 and Qt::Checked is 2. A plain cast between them would swap the two
    // states.
    basMisc::WriteSetting(basMisc::settings::MaskPassword, QStringLiteral("2"));   // dimmed
    basMisc::WriteSetting(basMisc::settings::LogFile, QStringLiteral("/var/tmp/x.log"));
    basGlobal::gLogging = false;   // the window reads the registry, not the variables
    frmOptions w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(w.chkEnableLogging->checkState(), Qt::Checked);
    EXPECT_EQ(w.chkMaskPassword->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.txtLogfile->text(), QStringLiteral("/var/tmp/x.log"));
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(Options, UnreadableStateStopsTheLoadAndReports) {
    basGlobal::gLogFile = path("report.log");
    // The check box has the states 0, 1 and 2, so 5 cannot be shown. The log file is stored as
    // well, so that an empty text field proves the load stopped before reaching it.
    basMisc::WriteSetting(basMisc::settings::Logging, QStringLiteral("5"));
    basMisc::WriteSetting(basMisc::settings::LogFile, QStringLiteral("/var/tmp/x.log"));
    frmOptions w;
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.endsWith(QStringLiteral("Function: frmOptions, Form_Load")));
    EXPECT_TRUE(w.txtLogfile->text().isEmpty());   // filled no further
}

TEST_F(Options, OkSavesAndTheNextLineFollows) {
    const QString first = path("first.log"), second = path("second.log");
    basMisc::WriteSetting(basMisc::settings::LogFile, first);
    // The window takes the path from the registry but LogLine takes it from gLogFile, so the
    // stored path has to be read into the variable too.
    basMisc::ReadSettings();
    QPointer<frmOptions> w = new frmOptions();
    w->chkEnableLogging->setCheckState(Qt::Checked);
    w->chkMaskPassword->setCheckState(Qt::Unchecked);
    w->cmdOK_Click();
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::Logging), QStringLiteral("1"));
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::MaskPassword), QStringLiteral("0"));
    EXPECT_TRUE(basGlobal::gLogging);
    EXPECT_FALSE(basGlobal::gMaskPassword);
    basMisc::LogLine(QStringLiteral("first line"));
    // A line in the log has a tab before its text and ends in CR LF.
    EXPECT_TRUE(fileText(first).contains(QStringLiteral("\tfirst line\r\n")));

    // a new path: the next line goes there, the old file stays as it is
    auto* again = new frmOptions();
    again->txtLogfile->setText(second);
    again->cmdOK_Click();
    EXPECT_EQ(basGlobal::gLogFile, second);
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::LogFile), second);
    basMisc::LogLine(QStringLiteral("second line"));
    EXPECT_TRUE(fileText(second).contains(QStringLiteral("\tsecond line\r\n")));
    // The first file was read successfully above, so this is not the empty result of a file that
    // failed to open.
    EXPECT_FALSE(fileText(first).contains(QStringLiteral("second line")));

    // an empty path is accepted as it stands
    auto* empty = new frmOptions();
    empty->txtLogfile->clear();
    empty->cmdOK_Click();
    // A stored empty path is not the same as a missing one: a missing value gives the default
    // file, an empty one stays empty.
    EXPECT_EQ(basGlobal::gLogFile, QString());
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::LogFile), QString());   // stored as it stands
    EXPECT_TRUE(answers.messages.empty());
    // Global state, reset so that later tests do not log.
    basGlobal::gLogging = false;
}

TEST_F(Options, CloseBoxKeepsNothing) {
    {
        // The window lives in a block of its own, so the checks after it cover its destruction as
        // well as the close.
        frmOptions w;
        w.chkEnableLogging->setCheckState(Qt::Checked);
        w.txtLogfile->setText(path("other.log"));
        w.close();
    }
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::Logging), QStringLiteral("0"));
    EXPECT_FALSE(basGlobal::gLogging);
    EXPECT_EQ(basGlobal::gLogFile, basMisc::DefaultLogFile());
}

TEST_F(Options, BrowseOffersASaveDialogAndCancelChangesNothing) {
    frmOptions w;
    const QString before = w.txtLogfile->text();
    // Answers are used up in order: the empty string stands for Cancel in the first dialog, the
    // path for the choice in the second.
    answers.files = {QString(), path("chosen.log")};
    w.cmdBrowse_Click();   // cancelled
    EXPECT_EQ(w.txtLogfile->text(), before);
    EXPECT_TRUE(answers.messages.empty());
    w.cmdBrowse_Click();
    EXPECT_EQ(w.txtLogfile->text(), path("chosen.log"));
    ASSERT_EQ(answers.fileRequests.size(), 2u);
    EXPECT_TRUE(answers.fileRequests[0].save);
    EXPECT_EQ(answers.fileRequests[0].filter, QStringLiteral("Log Files (*.log)|*.log"));
    // The dialog starts from the path in the text field, which the cancelled call has not changed.
    EXPECT_EQ(answers.fileRequests[0].initialName, before);
    EXPECT_FALSE(QFile::exists(path("chosen.log")));   // the file itself is not touched
}

// Escape closes the window and its frame in the main window's area; nothing is kept.
TEST_F(Options, EscapeLeavesNoEmptyFrame) {
    QMdiArea area;
    // With an area set, forms::Show wraps the window in a subwindow, the frame this test is about.
    forms::setMdiArea(&area);
    area.show();
    QPointer<frmOptions> w = new frmOptions();
    forms::Load(w);
    forms::Show(w);
    ASSERT_EQ(area.subWindowList().size(), 1);
    w->chkEnableLogging->setCheckState(Qt::Checked);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &escape);
    // Runs pending deferred deletes now, as no event loop is running in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int visibleFrames = 0;
    // Each visible frame adds one. A frame that still exists but is hidden is accepted.
    for (QMdiSubWindow* f : area.subWindowList()) visibleFrames += f->isVisible();
    EXPECT_EQ(visibleFrames, 0);
    EXPECT_EQ(basMisc::ReadSetting(basMisc::settings::Logging), QStringLiteral("0"));
    // The area is a local object, so forms must let go of its address before it is destroyed.
    forms::setMdiArea(nullptr);
    // If closing has already deleted the window, the QPointer is null and the delete does nothing.
    delete w;
}
