#pragma once
// "Basic HTML ": the page's file name. Export accepts it (asking before an existing file is
// overwritten) and hides the dialog, which keeps the name for the next export; closing it cancels.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Markwen {

class frmExport : public QDialog {
public:
    frmExport();

    void cmdBrowse_Click();
    void cmdExport_Click();

    QLabel* lblfileName;
    QLineEdit* txtFileName;
    QPushButton* cmdBrowse;
    QPushButton* cmdExport;
};

} // namespace Markwen
