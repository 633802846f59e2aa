// The program's entry point: the application object, then the start-up routine.
#include "Startup.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    if (!basMisc::Main()) return 0;
    return QApplication::exec();
}
