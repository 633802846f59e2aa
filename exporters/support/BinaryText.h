#pragma once
// Binary values as PostgreSQL writes them: \x and hex digits, so an empty value is "\x" and
// stays apart from NULL, which the exporters write as nothing.
#include "SupportExport.h"
#include "platform/ado/Ado.h"
#include <QByteArray>

namespace ExporterSupport {

EXPORTER_SUPPORT_EXPORT bool IsBinary(const ado::Field& f);
// The text of a non-NULL binary value.
EXPORTER_SUPPORT_EXPORT QByteArray BinaryText(QByteArrayView value);

} // namespace ExporterSupport
