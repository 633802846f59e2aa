#pragma once
// Byte counts as the inventory members show them: scaled by 1024 into b, Kb, Mb, Gb or Tb,
// with two decimals in the system locale and no thousands separators (1536 -> "1.50", "Kb").
#include "OstrelExport.h"
#include <QString>
#include <utility>

namespace ostrel {

// {value text, unit}
OSTREL_EXPORT std::pair<QString, QString> formatSize(double bytes);

} // namespace ostrel
