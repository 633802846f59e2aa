// Start-up: the splash window's texts, the exporter walk over HKEY_CLASSES_ROOT into
// gExporters with its log lines, and broken exporters logged and skipped.
#include "ComTestTools.h"
#include "Startup.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "frmSplash.h"
#include "Settings.h"
#include "platform/registry/Registry.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace reg = platform::registry;

namespace {

// A registry of its own with logging on into a log file of its own.
struct StartFixture : ::testing::Test {
    testenv::RegistryFolder folder;
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in that order.
    // Only the path is made here; the file appears when something is logged.
    QString logFile = QDir(dir.path()).filePath(QStringLiteral("Corvane.log"));

    void SetUp() override { setLogging(true); }
    void TearDown() override {
        // Back to the single null element that a start without exporters leaves, so no test sees
        // another's exporters.
        basGlobal::gExporters.assign(1, nullptr);
        // Each start leaves its splash window open, and a test may start twice, so all of them are
        // deleted. The list is a copy, which deleting widgets does not disturb.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSplash*>(w)) delete w;
    }
    // The path is written even when logging is turned off, so a missing log file is then due to
    // the switch and not to a missing path.
    void setLogging(bool on) {
        basMisc::WriteSetting(basMisc::settings::Logging, on ? QStringLiteral("1") : QStringLiteral("0"));
        basMisc::WriteSetting(basMisc::settings::LogFile, logFile);
    }
    QStringList logLines() const {
        QFile f(logFile);
        // A log that was not written gives an empty list, and countOf then gives 0 instead of
        // failing.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // A text that ends in a line break yields an empty last element: "a\r\nb\r\n" becomes "a",
        // "b" and "". It matches none of the prefixes counted here.
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // the text of each line after its time stamp
        for (QString& l : lines)
            if (const int tab = int(l.indexOf(QLatin1Char('\t'))); tab >= 0) l = l.mid(tab + 1);
        return lines;
    }
    // Reads the file anew at each call and adds 1 for each line that begins with the prefix,
    // whatever follows it.
    int countOf(const QString& prefix) const {
        int n = 0;
        for (const QString& l : logLines()) n += l.startsWith(prefix);
        return n;
    }
    // Runs the start up to the main window and returns the splash's last status text. The other
    // results are left in gExporters and in the log. Without a splash the text is empty, which
    // fails the comparisons on it.
    QString start() {
        QPointer<frmSplash> splash = basMisc::StartBeforeMainWindow();
        return splash ? splash->lblStatus->text() : QString();
    }
};

using Startup = StartFixture;

} // namespace

TEST_F(Startup, NoExporterLeavesOneEmptyElement) {
    const QString status = start();
    // Compared as a whole here, both lines included; the other tests look only at how the text
    // ends.
    EXPECT_EQ(status, QStringLiteral("Loading Corvane version ") + QStringLiteral(CORVANE_VERSION) +
                          QStringLiteral(" - Searching for Exporters...\nLoaded 0 Exporters successfully."));
    // One element is also the size with one exporter loaded, so a reader of gExporters must test
    // element 0 for null and not rely on the size.
    ASSERT_EQ(basGlobal::gExporters.size(), 1u);
    EXPECT_EQ(basGlobal::gExporters[0], nullptr);
    // One title line and two rules of 70 number signs are written per start, even when there is
    // nothing to load.
    EXPECT_EQ(countOf(QStringLiteral("* Corvane v") + QStringLiteral(CORVANE_VERSION) + QStringLiteral(": Startup - ")), 1);
    EXPECT_EQ(countOf(QString(70, QLatin1Char('#'))), 2);
    EXPECT_EQ(countOf(QStringLiteral("Loading Exporter: ")), 0);
}

TEST_F(Startup, OneExporterIsStoredAtZeroAndLogged) {
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_A)));
    EXPECT_TRUE(start().endsWith(QStringLiteral("\nLoaded 1 Exporters successfully.")));
    ASSERT_EQ(basGlobal::gExporters.size(), 1u);
    ASSERT_NE(basGlobal::gExporters[0], nullptr);
    EXPECT_EQ(basGlobal::gExporters[0]->Description(), QStringLiteral("Test Exporter A"));
    // The line is made of the registered class name, then the description and version in brackets.
    EXPECT_TRUE(logLines().contains(QStringLiteral("Loading Exporter: CvTestA.Corvane_Exporter (Test Exporter A v1.0.0)")));
}

TEST_F(Startup, TwoExportersInRegistryOrder) {
    // B is registered before A on purpose: the expected order B, A could not come from sorting by
    // name.
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_B)));
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_A)));
    EXPECT_TRUE(start().endsWith(QStringLiteral("Loaded 2 Exporters successfully.")));
    ASSERT_EQ(basGlobal::gExporters.size(), 2u);
    EXPECT_EQ(basGlobal::gExporters[0]->Description(), QStringLiteral("Test Exporter B"));
    EXPECT_EQ(basGlobal::gExporters[1]->Description(), QStringLiteral("Test Exporter A"));
}

TEST_F(Startup, FirstOfTwoRegisteredButMissing) {
    {
        // The inner block ends the copy's life while its registration stays, which leaves a class
        // whose file is gone.
        comtest::PluginCopy copy(QStringLiteral(PLUGIN_A));
        ASSERT_TRUE(comtest::registerFile(copy.file));
    }   // the copy is deleted with its folder
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_B)));
    EXPECT_TRUE(start().endsWith(QStringLiteral("Loaded 1 Exporters successfully.")));

    const QStringList lines = logLines();
    EXPECT_EQ(countOf(QStringLiteral("* Corvane v")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("Exporter: CvTestA.Corvane_Exporter is registered but could not be found!")));
    EXPECT_EQ(countOf(QStringLiteral("Loading Exporter: ")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("Loading Exporter: CvTestB.Corvane_Exporter (Test Exporter B v2.1.0)")));
    // The missing exporter leaves no gap: A's key was created first, yet B is stored at index 0.
    ASSERT_EQ(basGlobal::gExporters.size(), 1u);
    EXPECT_EQ(basGlobal::gExporters[0]->Description(), QStringLiteral("Test Exporter B"));
}

TEST_F(Startup, BrokenExportersAreLoggedAndSkipped) {
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_NOIFACE)));
    // containment is enough: text before and after the class name; other letter case is no exporter
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("My.Corvane_Exporter.Old\\Clsid"))
        ->setString(QString(), QStringLiteral("{9D3F2B10-5E6A-4C7B-8D9E-0F1A2B3C4D5E}"));
    // Nothing but the absence of a log line, checked below, shows that this key was passed over
    // and not tried and rejected.
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("Other.corvane_exporter"));
    start();

    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Exporter: CvTestNoIface.Corvane_Exporter is corrupt or invalid!")));
    // The class id under this key is registered by no step of the test, and the log names the key
    // in full, ".Old" included.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exporter: My.Corvane_Exporter.Old is corrupt or invalid!")));
    EXPECT_EQ(countOf(QStringLiteral("Exporter: Other.")), 0);
    ASSERT_EQ(basGlobal::gExporters.size(), 1u);
    EXPECT_EQ(basGlobal::gExporters[0], nullptr);
}

// An exporter whose Description fails must not stop the start: it is logged like a corrupt
// one, and the walk goes on.
TEST_F(Startup, FailingDescriptionIsSkippedNotFatal) {
    // Registered ahead of A, so the walk has to get past the failure to reach A.
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_BADDESC)));
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_A)));
    EXPECT_TRUE(start().endsWith(QStringLiteral("Loaded 1 Exporters successfully.")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Exporter: CvTestBadDesc.Corvane_Exporter is corrupt or invalid!")));
    // The "Loading" line contains the description, so the exporter that cannot give one has none;
    // the one counted is A's.
    EXPECT_EQ(countOf(QStringLiteral("Loading Exporter: ")), 1);
    ASSERT_EQ(basGlobal::gExporters.size(), 1u);
    EXPECT_EQ(basGlobal::gExporters[0]->Description(), QStringLiteral("Test Exporter A"));
}

TEST_F(Startup, LoggingOffWritesNothing) {
    // SetUp has already turned logging on, so it is turned off again before the first start.
    setLogging(false);
    {
        // A missing exporter and a working one (B, below) take the start through both kinds of
        // message, and neither may reach the file.
        comtest::PluginCopy copy(QStringLiteral(PLUGIN_A));
        ASSERT_TRUE(comtest::registerFile(copy.file));
    }
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_B)));
    start();
    // With logging off the file is not even created, not just left empty.
    EXPECT_FALSE(QFile::exists(logFile));
    EXPECT_EQ(basGlobal::gExporters.size(), 1u);
}

TEST_F(Startup, UnregisteredExporterIsNotFound) {
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_A)));
    // The second start runs in the same process, so the expected 0 also shows that gExporters is
    // built anew and keeps nothing from the first.
    EXPECT_TRUE(start().endsWith(QStringLiteral("Loaded 1 Exporters successfully.")));
    ASSERT_TRUE(comtest::unregisterFile(QStringLiteral(PLUGIN_A)));
    EXPECT_TRUE(start().endsWith(QStringLiteral("Loaded 0 Exporters successfully.")));
    EXPECT_EQ(basGlobal::gExporters[0], nullptr);
}

TEST_F(Startup, KeyPressClosesTheSplash) {
    // A guarded pointer, because the key press may delete the window; it then turns null.
    QPointer<frmSplash> splash = new frmSplash();
    splash->show();
    EXPECT_FALSE(splash->lblDEV->isVisibleTo(splash));
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Version ") + QStringLiteral(CORVANE_VERSION));
    // The handler is called directly, so the test needs neither keyboard focus nor an active
    // window.
    splash->Form_KeyPress(int(' '));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleted or merely hidden both count as closed.
    EXPECT_TRUE(splash.isNull() || !splash->isVisible());
}
