/*
 * Constructs the main window, setting only its title at this point.
 */
#include "frmMain.h"

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Corvane"));
}

frmMain::~frmMain() = default;

void frmMain::MDIForm_Load() {}

void frmMain::MDIForm_Unload() {}
