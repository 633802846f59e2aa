#include "ReportOutput.h"
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

void paintAll(const ReportLayout& layout, QPagedPaintDevice& device, double dpi, const QString& target,
              const PageProgress& progress) {
    QPainter p;
    if (!p.begin(&device))
        throw platform::Error(err::FileAccess, QStringLiteral("Cannot write the report to %1.").arg(target),
                              QStringLiteral("Report Engine"));
    const int pages = layout.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) device.newPage();
        p.save();
        p.scale(dpi / 72.0, dpi / 72.0);   // the layout draws in points
        layout.drawPage(p, i);
        p.restore();
        if (progress && !progress(i + 1, pages)) break;
    }
    p.end();
}

QPageLayout fullPage(const ReportLayout& layout) {
    return QPageLayout(QPageSize(layout.pageSize(), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
}

} // namespace

void ExportPdf(const ReportLayout& layout, const QString& path, const PageProgress& progress) {
    {
        // QPdfWriter says nothing of a file it cannot create: ask first
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw platform::Error(err::FileAccess, QStringLiteral("Cannot write %1: %2").arg(path, probe.errorString()),
                                  QStringLiteral("Report Engine"));
    }
    QPdfWriter writer(path);
    writer.setPageLayout(fullPage(layout));
    writer.setResolution(300);
    writer.setTitle(layout.definition().Title);
    writer.setCreator(QStringLiteral("Corvane"));
    paintAll(layout, writer, writer.resolution(), path, progress);
}

void PrintReport(const ReportLayout& layout, QPrinter& printer, const PageProgress& progress) {
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(layout));
    printer.setDocName(layout.definition().Title);
    paintAll(layout, printer, printer.resolution(), printer.printerName(), progress);
}

} // namespace report
