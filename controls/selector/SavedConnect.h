#pragma once
// A connection string as a selector saves it with its window: without the password, so a
// saved window never holds the session's secret. Hosts set the full string at run time.
#include <QString>

namespace pickwen {

QString connectStringWithoutPassword(const QString& connectString);

} // namespace pickwen
