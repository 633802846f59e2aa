#pragma once
// The splash window shown while the program starts: the logo with the version and what the
// start-up is doing. Any key closes it; the start goes on without it.
#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    void Form_Load();
    void Form_KeyPress(int KeyAscii);

    QLabel* picLogo = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDEV = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
