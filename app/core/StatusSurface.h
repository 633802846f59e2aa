#pragma once
// Where the status and log procedures show their output: the main window's log view, its
// status bar panels and its cursor. The main window installs itself when it loads; until
// then the procedures write to the log file alone.
#include <QString>

class StatusSurface {
public:
    virtual ~StatusSurface() = default;
    // The log view's text in the program's form (lines preceded by CR LF); caret is the
    // 0-based position to scroll to.
    virtual void showLog(const QString& text, int caret) = 0;
    virtual QString panel(int index) const = 0;           // 1 to 4
    virtual void setPanel(int index, const QString& text) = 0;
    virtual void setBusy(bool busy) = 0;                  // hourglass or default cursor
    // The main window's SQL view, where editors show the statement they are about to send
    // (CR LF line breaks in and out).
    virtual void setSQLView(const QString& text) { (void)text; }
    virtual QString SQLView() const { return {}; }
};

namespace basMisc {
void setStatusSurface(StatusSurface* surface);  // nullptr when the main window goes
StatusSurface* statusSurface();
// The SQL view of the surface, if there is one.
void SetSQLView(const QString& text);
QString SQLView();
}
