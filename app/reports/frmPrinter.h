#pragma once
// The printer window: the system's printers, the one chosen so far, and OK to keep the
// choice ("Printer" under HKEY_CURRENT_USER\Software\Corvane) and make it the program's printer.
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmPrinter : public QWidget {
    Q_OBJECT
public:
    explicit frmPrinter(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSelect_Click();
    void lstPrinters_DblClick();
    void cmdOK_Click();

    QGroupBox* Frame1;
    QLabel* lblCurrent;
    QListWidget* lstPrinters;
    QPushButton* cmdSelect;
    QPushButton* cmdOK;
};
