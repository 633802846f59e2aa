// The printer window: the system's printers listed, the choice kept in "Printer" and made current on OK only, and a clear message where the system has no printers.
#include "ProgramPrinter.h"
#include "ReportsFixture.h"
#include "frmPrinter.h"
#include "frmReportViewer.h"
#include "utilities/KxUtils.h"
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinterInfo>

using namespace reportstest;

namespace {

QString savedPrinter() {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"), QStringLiteral("Printer"));
}

struct PrinterTest : ReportsTest {
    testenv::RegistryFolder registry;
    void TearDown() override {
        basMisc::setPrinterListSource({});
        ReportsTest::TearDown();
    }
};

// This machine's own printing set-up, whatever it is: without CUPS Qt lists no printer.
TEST_F(PrinterTest, NoPrintersGiveAClearMessage) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
    QPointer<frmPrinter> w = forms::DefaultInstance<frmPrinter>();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.startsWith(QStringLiteral("No printers were found on this system")));
    EXPECT_EQ(w->lstPrinters->count(), 0);
    EXPECT_EQ(w->lblCurrent->text(), QStringLiteral("No Default Printer Currently Selected"));
    w->cmdSelect_Click();
    EXPECT_EQ(responder.prompts().back(), QStringLiteral("You must select a printer!"));
    const QString before = basMisc::ProgramPrinter();
    w->cmdOK_Click();
    flushClosed();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(savedPrinter(), QStringLiteral("No Default Printer Currently Selected"));
    EXPECT_EQ(basMisc::ProgramPrinter(), before);

    // printing a report says the same instead of printing nowhere
    report::ReportFile def;
    auto* v = new frmReportViewer();
    v->crViewer->setReportSource(std::make_shared<report::ReportLayout>(def, report::SavedSource({{"a"}, {}})));
    v->crViewer_PrintReport();
    EXPECT_TRUE(responder.prompts().back().startsWith(QStringLiteral("No printer is installed on this system.")));
    delete v;
}

TEST_F(PrinterTest, ChoiceKeptOnOkOnly) {
    basMisc::setPrinterListSource([] { return QStringList{"Office", "Lab"}; });
    QPointer<frmPrinter> w = forms::DefaultInstance<frmPrinter>();
    EXPECT_TRUE(responder.messages.empty());
    ASSERT_EQ(w->lstPrinters->count(), 2);
    EXPECT_EQ(w->lstPrinters->item(0)->text(), QStringLiteral("Office"));
    EXPECT_EQ(w->lstPrinters->currentItem(), nullptr);

    w->lstPrinters_DblClick();   // nothing highlighted: nothing happens
    EXPECT_EQ(w->lblCurrent->text(), QStringLiteral("No Default Printer Currently Selected"));
    w->lstPrinters->setCurrentRow(1);
    w->cmdSelect_Click();
    EXPECT_EQ(w->lblCurrent->text(), QStringLiteral("Lab"));
    // closing without OK keeps nothing
    forms::Unload(w);
    flushClosed();
    EXPECT_EQ(savedPrinter(), KxUtils::NotFound);

    w = forms::DefaultInstance<frmPrinter>();
    w->lstPrinters->setCurrentRow(1);
    w->lstPrinters_DblClick();
    w->cmdOK_Click();
    flushClosed();
    EXPECT_EQ(savedPrinter(), QStringLiteral("Lab"));
    EXPECT_EQ(basMisc::ProgramPrinter(), QStringLiteral("Lab"));

    // a saved printer that is gone is shown and stored again, and changes nothing else
    KxUtils::instance().RegWrite(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"), QStringLiteral("Printer"),
                                 KxUtils::ValString, QStringLiteral("Gone"));
    w = forms::DefaultInstance<frmPrinter>();
    EXPECT_EQ(w->lblCurrent->text(), QStringLiteral("Gone"));
    w->cmdOK_Click();
    flushClosed();
    EXPECT_EQ(savedPrinter(), QStringLiteral("Gone"));
    EXPECT_EQ(basMisc::ProgramPrinter(), QStringLiteral("Lab"));
}

} // namespace
