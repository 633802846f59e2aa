#pragma once
// A laid-out report on paper or in a PDF file, page after page: each page is drawn, sent and
// dropped before the next one is drawn.
#include "ReportLayout.h"
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace report {

// Told after each page (1-based) of the whole; returning false stops the output.
using PageProgress = std::function<bool(int page, int pages)>;

// Written beside the file and renamed into place when every page is in: an output stopped
// (or failed) leaves the file as it was. Returns false when stopped. Raises FileAccess when
// the file cannot be written.
bool ExportPdf(const ReportLayout& layout, const QString& path, const PageProgress& progress = {});
// Raises FileAccess when the printer cannot be opened.
void PrintReport(const ReportLayout& layout, QPrinter& printer, const PageProgress& progress = {});

} // namespace report
