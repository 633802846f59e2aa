#pragma once
// "Exporter Manager": the exporter plug-ins registered on the machine with the details of the
// one chosen; installs a plug-in file and uninstalls the chosen plug-in through the
// registration tool. Every listing rebuilds gExporters, which the SQL windows offer.
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmExporters : public QWidget {
    Q_OBJECT
public:
    explicit frmExporters(QWidget* parent = nullptr);

    void Form_Load();
    void lstExporters_Click();
    void cmdRefresh_Click();
    void cmdInstall_Click();
    void cmdUninstall_Click();

    // The registration tool, beside the program.
    static QString RegSvrPath();

    QListWidget* lstExporters;
    QPushButton* cmdRefresh;
    QPushButton* cmdInstall;
    QPushButton* cmdUninstall;
    QGroupBox* Frame1;
    std::array<QLabel*, 3> Label1;
    QLineEdit* txtDescription;
    QLineEdit* txtVersion;
    QPlainTextEdit* txtAuthor;

private:
    void ListExporters();
};
