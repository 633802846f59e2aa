/*
 * Sends the pages of a layout to a paged device, either a PDF file or a printer. Both ways give
 * the device a page of the layout's size and hand it to paintAll, which draws one page at a time
 * and asks the progress callback after each. ExportPdf keeps its file only if paintAll went
 * through to the end, while PrintReport does not report a stop to its caller.
 */
#include "ReportOutput.h"
#include <QSaveFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

// Draws every page; false when the progress stopped it.
bool paintAll(const ReportLayout& layout, QPagedPaintDevice& device, double dpi, const QString& target,
              const PageProgress& progress) {
    QPainter p;
    if (!p.begin(&device))
        throw platform::Error(err::FileAccess, QStringLiteral("Cannot write the report to %1.").arg(target),
                              QStringLiteral("Report Engine"));
    const int pages = layout.pageCount();
    bool whole = true;
    for (int i = 0; i < pages; ++i) {
        // begin has already opened the first page, so a new one is needed only from the second on.
        if (i > 0) device.newPage();
        // Saved and restored for each page, or the scale would multiply from page to page. At 300
        // dpi it is 300 / 72, which makes about 2479 dots of A4's 595 points.
        p.save();
        p.scale(dpi / 72.0, dpi / 72.0);   // the layout draws in points
        layout.drawPage(p, i);
        p.restore();
        if (progress && !progress(i + 1, pages)) {
            whole = false;
            break;
        }
    }
    p.end();
    return whole;
}

QPageLayout fullPage(const ReportLayout& layout) {
    // No margins here, because the layout leaves its own when it draws.
    return QPageLayout(QPageSize(layout.pageSize(), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
}

} // namespace

bool ExportPdf(const ReportLayout& layout, const QString& path, const PageProgress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::Error(err::FileAccess, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()),
                              QStringLiteral("Report Engine"));
    bool whole = false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(fullPage(layout));
        // Has to be set before paintAll, which is given the resolution for its scale.
        writer.setResolution(300);
        writer.setTitle(layout.definition().Title);
        writer.setCreator(QStringLiteral("Corvane"));
        whole = paintAll(layout, writer, writer.resolution(), path, progress);
    }   // the writer ends the document here
    if (!whole) return false;   // the file is left as it was
    if (!file.commit())
        throw platform::Error(err::FileAccess, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()),
                              QStringLiteral("Report Engine"));
    return true;
}

void PrintReport(const ReportLayout& layout, QPrinter& printer, const PageProgress& progress) {
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(layout));
    printer.setDocName(layout.definition().Title);
    paintAll(layout, printer, printer.resolution(), printer.printerName(), progress);
}

} // namespace report
