#include "frmReportViewer.h"
#include "ProgramPrinter.h"
#include "ReportStatement.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/ado/Transaction.h"
#include "platform/forms/Layout.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace {

// Output of many pages shows its progress and can be stopped; the dialog is modal, so no
// window closes under the output, and it goes with the handler whatever happens.
struct PageProgress {
    QProgressDialog dialog;
    bool stopped = false;
    PageProgress(QWidget* parent, const QString& what, int pages) : dialog(what, QStringLiteral("Cancel"), 0, pages, parent) {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(500);
    }
    report::PageProgress step() {
        return [this](int page, int) {
            dialog.setValue(page);
            QCoreApplication::processEvents();
            stopped = dialog.wasCanceled();
            return !stopped;
        };
    }
};

} // namespace

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("Report Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    crViewer = new report::ReportViewer(this);
    crViewer->setObjectName(QStringLiteral("crViewer"));
    layout->addWidget(crViewer);
    connect(crViewer, &report::ReportViewer::printRequested, this, [this] { crViewer_PrintReport(); });
    connect(crViewer, &report::ReportViewer::exportRequested, this, [this] { crViewer_ExportReport(); });
    Form_Load();
}

void frmReportViewer::Form_Load() {
    platform::trap(QStringLiteral("frmReportViewer, Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: frmReportViewer"));
        // sized through the helper, so the viewer's tool strip cannot be shrunk out of sight
        forms::SetTwipsSize(this, 8435, 4455);
    });
}

void frmReportViewer::RunReport(const QString& szFile, const QString& szSQL, bool bShowTree) {
    platform::trap(
        QStringLiteral("frmReportViewer, RunReport"),
        [&] {
            if (!basReports::ReportStatementAllowed(QFileInfo(szFile).fileName(), szSQL)) return;
            basMisc::BeginStatus(QStringLiteral("Preparing Report..."));
            if (rsReport.IsOpen()) rsReport.Close();
            {
                // A report only reads: its statement runs where it cannot change anything,
                // and the transaction is rolled back once the rows are on the client.
                ado::Transaction readOnly(basGlobal::gConnection);
                if (basGlobal::gServerProfile.atLeast(7, 4))   // older servers have no read-only transactions
                    basMisc::ExecuteLogged(QStringLiteral("SET TRANSACTION READ ONLY"));
                rsReport = basMisc::OpenLogged(szSQL);
                readOnly.Rollback();
            }
            report::ReportFile definition = report::ReportFile::Load(szFile);
            // the rows of the statement, never those saved in the file
            if (definition.HasSavedData()) definition.DiscardSavedData();
            auto layout = std::make_shared<report::ReportLayout>(std::move(definition), report::RecordsetSource(rsReport));
            crViewer->setEnableGroupTree(bShowTree);
            crViewer->setDisplayGroupTree(bShowTree);
            crViewer->setReportSource(layout);
            crViewer->ViewReport();
            // a formula that fails shows "#Error" in its cells; the log says why
            if (!layout->formulaError().isEmpty()) basMisc::LogLine(QStringLiteral("Report formula error: ") + layout->formulaError());
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmReportViewer::crViewer_PrintReport() {
    platform::trap(
        QStringLiteral("frmReportViewer, crViewer_PrintReport"),
        [&] {
            const auto layout = crViewer->reportSource();
            if (!layout) return;
            const QStringList printers = basMisc::InstalledPrinters();
            if (printers.isEmpty()) {
                // no printing service (or none set up): say so instead of printing nowhere
                ui::MsgBox(QStringLiteral("No printer is installed on this system. Use Export to save the report as a PDF file."),
                           ui::vbExclamation, QStringLiteral("Print Report"));
                return;
            }
            const QString chosen = ui::ChoosePrinter(printers, basMisc::ProgramPrinter());
            if (chosen.isEmpty()) return;
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(chosen);
            basMisc::BeginStatus(QStringLiteral("Printing Report..."));
            PageProgress progress(this, QStringLiteral("Printing Report..."), layout->pageCount());
            report::PrintReport(*layout, printer, progress.step());
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmReportViewer::crViewer_ExportReport() {
    platform::trap(
        QStringLiteral("frmReportViewer, crViewer_ExportReport"),
        [&] {
            const auto layout = crViewer->reportSource();
            if (!layout) return;
            const QString path = ui::SaveFileName(QStringLiteral("Export Report"), QStringLiteral("PDF Files (*.pdf)|*.pdf"),
                                                  layout->definition().Title + QStringLiteral(".pdf"));
            if (path.isEmpty()) return;
            basMisc::BeginStatus(QStringLiteral("Exporting Report to ") + path);
            PageProgress progress(this, QStringLiteral("Exporting Report..."), layout->pageCount());
            // stopped, no half a report is left, and a file of that name stays as it was
            report::ExportPdf(*layout, path, progress.step());
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}
