#pragma once
// The upgrade script writer: writes the statements of the revision log from a given version
// on into a file that psql runs as written.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmUpgrade : public QWidget {
    Q_OBJECT
public:
    explicit frmUpgrade(QWidget* parent = nullptr);

    void Form_Load();
    void cmdBrowse_Click();
    void cmdCreateScript_Click();

    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkConnect = nullptr;
    QLineEdit* txtVersion = nullptr;
    QPushButton* cmdCreateScript = nullptr;
};
