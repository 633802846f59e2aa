/*
 * Returns empty texts and exports nothing; also defines the destructor that the interface header
 * only declares.
 */
#include "qvExporter.h"

namespace Stemwyn {

_qvExporter::~_qvExporter() = default;

QString qvExporter::Description() { return {}; }
QString qvExporter::Version() { return {}; }
QString qvExporter::Author() { return {}; }
void qvExporter::Export(std::optional<ado::Recordset>&, QString&) {}

} // namespace Stemwyn
