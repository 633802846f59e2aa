// The program's entry point: the application object, the command line, then the start-up routine.
#include "CommandLine.h"
#include "Startup.h"
#include "basGlobal.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    basGlobal::gCommandLine = basMisc::TakeCommandLine(argc, argv);
    if (!basMisc::Main()) return 0;
    return QApplication::exec();
}
