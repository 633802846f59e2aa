#pragma once
// The About box: the program's version, credits, where to report faults and its licence, with
// links that open a mail client or a web browser. Shown modally, owned by the main window.
#include <QColor>
#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    static inline const QColor LightYellow{255, 255, 192};
    static inline const QColor LightBlue{192, 192, 255};
    static inline const QColor LightPink{255, 192, 192};

    void Form_Load();
    void Form_MouseMove();
    void cmdOK_Click();
    void lblEmail_Click();
    void lblURL_Click();
    void lblGfxEmail_Click();
    void lblGfxURL_Click();
    void lblEmail_MouseMove();
    void lblURL_MouseMove();
    void lblGfxEmail_MouseMove();
    void lblGfxURL_MouseMove();

    // The colour a label's text is painted in.
    static QColor textColour(const QLabel* label);

    QLabel* picLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblRights = nullptr;
    QLabel* lblBugs = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* lblLiability = nullptr;
    QPlainTextEdit* txtLicence = nullptr;
    QLabel* lblGraphics = nullptr;
    QLabel* lblGfxEmail = nullptr;
    QLabel* lblGfxURL = nullptr;
    QPushButton* cmdOK = nullptr;

    void reject() override;   // Esc closes the box like OK

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* addLabel(const QString& name, const QString& text, const QColor& colour);
    QLabel* addLink(const QString& name, const QString& target);
    void trapped(const char* handler, const std::function<void()>& body);
    static void paint(QLabel* label, const QColor& colour);
};
