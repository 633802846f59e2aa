#pragma once
// SQL script files: 8-bit text in the system's encoding. A line ends at CR LF or at a lone
// CR; a lone LF stays inside its line.
#include <QString>

namespace sqltools {

// Every line of the file, each followed by CR LF. Raises platform::Error when it cannot be read.
QString ReadSqlFile(const QString& path);
// Creates or truncates the file and writes the text followed by CR LF.
void WriteSqlFile(const QString& path, const QString& text);

} // namespace sqltools
