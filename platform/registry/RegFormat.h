#pragma once
// Reading and writing the registry-export text form of one hive:
//   REGEDIT4
//   [HKEY_CURRENT_USER\Software\Corvane]
//   @="default value"
//   "Name"="text with \\ and \" escaped"
//   "Count"=dword:0000002a
//   "Data"=hex:0a,ff
//   "Path"=hex(2):25,00
// Hand-edited files may also use comment lines (;), CR LF line ends, continuation lines after
// a trailing backslash in hex data, the short hive names and the removal forms [-KEY] and
// "Name"=- that import files use.
#include "HiveTree.h"

namespace platform::registry::detail {

struct ParseResult {
    std::unique_ptr<KeyNode> root;  // null when the text is damaged
    QString error;                  // what is wrong, with its line number
};

ParseResult parseHive(const QByteArray& text, Hive hive);
QByteArray writeHive(const KeyNode& root, Hive hive);

// Whether a name can be written into the file form (no line breaks or NULs).
bool isWritableName(const QString& name);

} // namespace platform::registry::detail
