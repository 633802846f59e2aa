#pragma once
// The one seam for every modal question. Windows call these; the default answers with Qt
// dialogs, tests install a Responder that answers by script and records what was asked.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace ui {

// Button sets, icons, default buttons and answers use the platform's message-box numbering,
// so flags combine as the windows were written: vbYesNo | vbQuestion | vbDefaultButton2.
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum Answer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program title shown where a box names none.
inline const QString ProgramTitle = QStringLiteral("Corvane");

struct MessageRequest {
    QString prompt;
    int flags = vbOKOnly;      // buttons | icon | default button
    QString title;             // already defaulted to the program title
    int buttons() const { return flags & 7; }
    int icon() const { return flags & 0x70; }
    int defaultButton() const { return ((flags >> 8) & 3) + 1; }
};

struct InputRequest {
    QString prompt, title, defaultText;
};

struct FileRequest {
    bool save = false;
    QString title, filter, initialName;
    // false when the caller asks about replacing an existing file itself
    bool confirmOverwrite = true;
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual Answer message(const MessageRequest& r) = 0;
    // nullopt stands for Cancel
    virtual std::optional<QString> input(const InputRequest& r) = 0;
    // empty for Cancel
    virtual QString file(const FileRequest& r) = 0;
    virtual std::optional<QColor> color(const QColor& initial) = 0;
    // the printer name chosen, empty for Cancel
    virtual QString printer(const QStringList& printers, const QString& current) = 0;
};

// Installs the responder (not owned); nullptr restores the Qt dialogs.
void setResponder(Responder* r);
Responder* responder();
// The parent window for the Qt dialogs.
void setDialogParent(QWidget* parent);

Answer MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = {});
// Empty text on Cancel, as the windows expect.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title = {},
                                        const QString& defaultText = {});
QString OpenFileName(const QString& title, const QString& filter, const QString& initialName = {});
QString SaveFileName(const QString& title, const QString& filter, const QString& initialName = {});
// A save dialog that leaves the question of an existing file to the caller.
QString SaveFileNameAskingMyself(const QString& title, const QString& filter, const QString& initialName = {});
std::optional<QColor> ChooseColor(const QColor& initial = {});
QString ChoosePrinter(const QStringList& printers, const QString& current);

} // namespace ui
