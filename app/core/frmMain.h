#pragma once
// The main window: the one MDI frame that hosts every other window of the program.
#include <QMainWindow>

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The start after the logon: panes, session, server checks, helper objects, printer.
    void MDIForm_Load();
    void MDIForm_Unload();
};
