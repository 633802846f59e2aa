#include "CommandLine.h"
#include <QCoreApplication>
#include <cstring>

namespace basMisc {

QStringList TakeCommandLine(int argc, char** argv) {
    // the application object has removed its own options from argv and argc already
    QStringList words = QCoreApplication::arguments().mid(1);
    if (argc > 3 && argv[3]) {
        // volatile, so the compiler keeps a write to memory nobody reads again
        volatile char* p = argv[3];
        for (const std::size_t n = std::strlen(argv[3]); p < argv[3] + n; ++p) *p = 'x';
    }
    return words;
}

} // namespace basMisc
