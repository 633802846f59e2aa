#pragma once
// The frame's keyboard, whatever window has the focus:
// - Alt+letter that is both a menu title's and a button's mnemonic (the platform calls the
//   pair ambiguous and only moves the focus): the active child window's button is pressed if
//   it has one with that letter (Save, Add, Cancel, Wizard), else the menu title opens.
// - F10 and a lone Alt press put the keyboard in the menu bar: the first menu opens and the
//   arrow keys go on from there. A child window's own Alt+letters stay its own.
// - Ctrl+F4 closes the active child window.
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMenuBar;

namespace basMisc {

class FrameKeys : public QObject {
public:
    FrameKeys(QMdiArea* area, QMenuBar* bar, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Opens the first enabled menu of the bar.
    void EnterMenuBar();

private:
    bool mnemonic(QEvent* event);
    bool ownsKeysOf(QObject* watched) const;

    QPointer<QMdiArea> m_area;
    QPointer<QMenuBar> m_bar;
    bool m_altAlone = false;   // Alt is down and nothing else was pressed since
};

} // namespace basMisc
