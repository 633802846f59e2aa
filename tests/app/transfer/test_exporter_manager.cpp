// The exporter manager: lists the registered plug-ins and rebuilds gExporters, logs and skips
// registrations it cannot use, installs and uninstalls through the registration tool started
// by absolute path with an argument list, and answers the menu and popup items.
#include "AppSession.h"
#include "Commands.h"
#include "ComTestTools.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "frmExporters.h"
#include "frmSQL.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "platform/shell/Shell.h"
#include "utilities/KxUtils.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

struct ExporterManager : ::testing::Test {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    std::vector<shell::Call> calls;
    QPointer<frmExporters> window;

    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::ClearLogView();
        // The registration tool really runs, but here it is awaited, so each listing sees its work.
        shell::setHook([this](const shell::Call& c) {
            calls.push_back(c);
            comtest::regsvr(c.args);
            return int(shell::Ok);
        });
    }
    void TearDown() override {
        shell::setHook({});
        delete window;
        basGlobal::gExporters.assign(1, nullptr);
    }
    frmExporters* open() {
        window = new frmExporters();
        return window;
    }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < window->lstExporters->count(); ++i) out << window->lstExporters->item(i)->text();
        return out;
    }
    void choose(const QString& description) {
        const auto items = window->lstExporters->findItems(description, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << description.toStdString();
        window->lstExporters->setCurrentItem(items[0]);
    }
    static bool logged(const QString& line) { return testenv::logTexts().contains(line); }
};

TEST_F(ExporterManager, WithoutPluginsTheListIsEmpty) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Exporter Manager"));
    EXPECT_TRUE(listed().isEmpty());
    ASSERT_EQ(basGlobal::gExporters.size(), 1u);
    EXPECT_FALSE(basGlobal::gExporters[0]);
    window->cmdUninstall_Click();
    EXPECT_EQ(answers.prompts(), QStringList{QStringLiteral("You must select an Exporter to Uninstall!")});
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Error"));
    // a cancelled file choice changes nothing
    window->cmdInstall_Click();
    EXPECT_EQ(answers.prompts().last(), QStringLiteral("No Exporter selected - operation aborted!"));
    EXPECT_TRUE(calls.empty());
}

// Installing the three plug-ins of the program lists them (as the SQL window offers them),
// each with its details.
TEST_F(ExporterManager, InstallListsThePluginsWithTheirDetails) {
    open();
    for (const char* file : {PLAINOR_FILE, MARKWEN_FILE, SHEETOR_FILE}) {
        answers.files.push_back(QString::fromLatin1(file));
        window->cmdInstall_Click();
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, shell::Call::StartProgram);
    EXPECT_EQ(calls[0].target, frmExporters::RegSvrPath());
    EXPECT_TRUE(QFileInfo(calls[0].target).isAbsolute());
    EXPECT_EQ(calls[0].args, (QStringList{QStringLiteral("/s"), QStringLiteral(PLAINOR_FILE)}));
    EXPECT_TRUE(logged(QStringLiteral("Registering: ") + QStringLiteral(PLAINOR_FILE) + QStringLiteral("...")));
    EXPECT_TRUE(logged(QStringLiteral("Loading Exporter: Plainor.Corvane_Exporter (ASCII Text File v1.0.14)")));
    QStringList all = listed();
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("ASCII Text File"), QStringLiteral("Basic HTML"), QStringLiteral("Spreadsheet Workbook")}));
    ASSERT_EQ(basGlobal::gExporters.size(), 3u);
    for (const auto& e : basGlobal::gExporters) EXPECT_TRUE(e);

    // the SQL window offers them after the screen
    {
        frmSQL sql;
        EXPECT_EQ(sql.kxsExporters->DisplayList(),
                  QStringLiteral("Screen;ASCII Text File;Basic HTML;Spreadsheet Workbook;"));
    }

    EXPECT_TRUE(window->txtDescription->text().isEmpty());  // empty after a listing
    choose(QStringLiteral("Basic HTML"));
    EXPECT_EQ(window->txtDescription->text(), QStringLiteral("Basic HTML"));
    EXPECT_EQ(window->txtVersion->text(), QStringLiteral("1.0.18"));
    EXPECT_EQ(window->txtAuthor->toPlainText().count(QLatin1Char('\n')), 1);  // both lines shown
}

// Registrations that cannot be used are logged one line each and left out; the others are
// still listed; a name with the class name in other letters is no plug-in.
TEST_F(ExporterManager, UnusableRegistrationsAreLoggedAndSkipped) {
    comtest::PluginCopy gone(QStringLiteral(PLUGIN_A));
    ASSERT_TRUE(comtest::registerFile(gone.file));
    QFile::remove(gone.file);
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_NOIFACE)));
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_BADDESC)));
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(MARKWEN_FILE)));
    KxUtils::instance().RegWrite(KxUtils::HKEY_CLASSES_ROOT, QStringLiteral("Other.CORVANE_EXPORTER\\Clsid"), QString(),
                                 KxUtils::ValString, QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    open();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Basic HTML")});
    EXPECT_EQ(basGlobal::gExporters.size(), 1u);
    EXPECT_TRUE(logged(QStringLiteral("Exporter: CvTestA.Corvane_Exporter is registered but could not be found!")));
    EXPECT_TRUE(logged(QStringLiteral("Exporter: CvTestNoIface.Corvane_Exporter is corrupt or invalid!")));
    EXPECT_TRUE(logged(QStringLiteral("Exporter: CvTestBadDesc.Corvane_Exporter is corrupt or invalid!")));
    for (const QString& l : testenv::logTexts()) EXPECT_FALSE(l.contains(QStringLiteral("CORVANE_EXPORTER"))) << l.toStdString();
    EXPECT_TRUE(answers.messages.empty());
}

// Uninstall unregisters every plug-in of the chosen Description, passing over a stale
// registration; No unregisters nothing but still lists afresh.
TEST_F(ExporterManager, UninstallByDescription) {
    comtest::PluginCopy gone(QStringLiteral(PLUGIN_B));
    ASSERT_TRUE(comtest::registerFile(gone.file));
    QFile::remove(gone.file);
    for (const char* f : {PLUGIN_A, PLUGIN_TWIN, PLAINOR_FILE}) ASSERT_TRUE(comtest::registerFile(QString::fromLatin1(f)));
    open();
    EXPECT_EQ(listed().count(QStringLiteral("Test Exporter A")), 2);

    choose(QStringLiteral("Test Exporter A"));
    const auto before = basGlobal::gExporters[0];
    answers.answers = {ui::vbNo};
    window->cmdUninstall_Click();
    EXPECT_EQ(answers.prompts(), QStringList{QStringLiteral("Are you sure you wish to uninstall: Test Exporter A?")});
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Confirm"));
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(basGlobal::gExporters[0], before);  // fresh objects
    EXPECT_EQ(listed().size(), 3);

    choose(QStringLiteral("Test Exporter A"));
    answers.answers = {ui::vbYes};
    window->cmdUninstall_Click();
    ASSERT_EQ(calls.size(), 2u);
    QStringList files;
    for (const auto& c : calls) {
        EXPECT_EQ(c.target, frmExporters::RegSvrPath());
        EXPECT_EQ(c.args.mid(0, 2), (QStringList{QStringLiteral("/s"), QStringLiteral("/u")}));
        files << c.args.value(2);
    }
    files.sort();
    QStringList expected{QFileInfo(QStringLiteral(PLUGIN_A)).absoluteFilePath(), QFileInfo(QStringLiteral(PLUGIN_TWIN)).absoluteFilePath()};
    expected.sort();
    EXPECT_EQ(files, expected);
    EXPECT_TRUE(logged(QStringLiteral("Uninstalling Exporter: ") + expected[0] + QStringLiteral("...")));
    EXPECT_TRUE(logged(QStringLiteral("Exporter: CvTestB.Corvane_Exporter is registered but could not be found!")));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("ASCII Text File")});
}

// An open SQL window's output list follows what is installed: its keys always name the
// exporter it shows, and an exporter gone from the system is no longer offered.
TEST_F(ExporterManager, OpenSqlWindowsFollowTheInstalledSet) {
    for (const char* f : {PLAINOR_FILE, MARKWEN_FILE}) ASSERT_TRUE(comtest::registerFile(QString::fromLatin1(f)));
    open();
    frmSQL sql;
    const auto chosen = [&] {
        const int slot = sql.kxsExporters->Text().toInt();
        return basGlobal::gExporters.at(size_t(slot))->Description();
    };
    sql.kxsExporters->SelectItemText(QStringLiteral("Basic HTML"));
    EXPECT_EQ(chosen(), QStringLiteral("Basic HTML"));

    choose(QStringLiteral("ASCII Text File"));
    answers.answers = {ui::vbYes};
    window->cmdUninstall_Click();
    EXPECT_EQ(sql.kxsExporters->DisplayList(), QStringLiteral("Screen;Basic HTML;"));
    EXPECT_EQ(sql.kxsExporters->Caption(), QStringLiteral("Basic HTML"));   // the choice stays
    EXPECT_EQ(chosen(), QStringLiteral("Basic HTML"));

    answers.files.push_back(QStringLiteral(SHEETOR_FILE));
    window->cmdInstall_Click();
    EXPECT_TRUE(sql.kxsExporters->DisplayList().contains(QStringLiteral("Spreadsheet Workbook;")));
    EXPECT_EQ(chosen(), QStringLiteral("Basic HTML"));
    choose(QStringLiteral("Basic HTML"));
    window->cmdUninstall_Click();   // the responder's first button is Yes
    EXPECT_EQ(sql.kxsExporters->DisplayList(), QStringLiteral("Screen;Spreadsheet Workbook;"));
    // the removed choice is no longer there: nothing is chosen, and Execute shows the rows
    EXPECT_TRUE(sql.kxsExporters->Caption().isEmpty());
    EXPECT_TRUE(sql.kxsExporters->Text().isEmpty());
}

// The menu item opens the one window; the popup items call its handlers.
TEST_F(ExporterManager, MenuAndPopupItems) {
    for (const char* item : {"mnuUtilitiesExporters", "mnuCTXExporters_Refresh", "mnuCTXExporters_Install", "mnuCTXExporters_Uninstall"})
        EXPECT_TRUE(commands::IsBound(QLatin1String(item))) << item;
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuUtilitiesExporters")));
    window = qobject_cast<frmExporters*>(forms::FindByName(QStringLiteral("frmExporters")));
    ASSERT_TRUE(window);
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(SHEETOR_FILE)));
    EXPECT_TRUE(listed().isEmpty());
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuCTXExporters_Refresh")));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Spreadsheet Workbook")});
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuUtilitiesExporters")));
    EXPECT_EQ(forms::FindByName(QStringLiteral("frmExporters")), window.data());  // brought to the front, not loaded again
}

} // namespace
