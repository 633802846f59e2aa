// The program's entry point: the application object, the command line, then the start-up routine.
#include "Artwork.h"
#include "CommandLine.h"
#include "Startup.h"
#include "basGlobal.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    // every window shows the program's own picture, not the toolkit's
    QIcon icon;
    for (int side : {16, 32, 64}) icon.addPixmap(basMisc::LogoPicture(QSize(side, side)));
    QApplication::setWindowIcon(icon);
    basGlobal::gCommandLine = basMisc::TakeCommandLine(argc, argv);
    if (!basMisc::Main()) return 0;
    return QApplication::exec();
}
