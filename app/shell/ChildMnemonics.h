#pragma once
// Alt+letter of a button in the active child window (Save, Add, Cancel, Wizard) is also the
// mnemonic of a main menu title; the platform then only moves the focus between the two.
// The active child window's button wins: it is pressed.
#include <QObject>

class QMdiArea;

namespace basMisc {

class ChildMnemonics : public QObject {
public:
    explicit ChildMnemonics(QMdiArea* area, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* m_area;
};

} // namespace basMisc
