#pragma once
// The options window: the three logging settings (logging on, password masking, log file).
// OK writes them to the registry and puts them in force at once; the close box keeps nothing.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    void Form_Load();
    void cmdBrowse_Click();
    void cmdOK_Click();

    QPushButton* cmdOK = nullptr;
    QTabWidget* tabOptions = nullptr;
    QCheckBox* chkEnableLogging = nullptr;
    QCheckBox* chkMaskPassword = nullptr;
    QLabel* lblLogfile = nullptr;
    QLineEdit* txtLogfile = nullptr;
    QPushButton* cmdBrowse = nullptr;

    // Escape: the window closes with its frame, which hiding the dialog alone would leave behind.
    void reject() override;

private:
    bool m_unloading = false;
    void trapped(const char* handler, const std::function<void()>& body);
};
