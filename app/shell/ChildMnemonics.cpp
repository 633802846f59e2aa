/*
 * Turns an ambiguous mnemonic into a click on the first visible, enabled button of the active
 * child window that has that letter, and passes other events on.
 */
#include "ChildMnemonics.h"
#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcutEvent>

namespace basMisc {

ChildMnemonics::ChildMnemonics(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

bool ChildMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Shortcut || !m_area) return QObject::eventFilter(watched, event);
    auto* e = static_cast<QShortcutEvent*>(event);
    if (!e->isAmbiguous()) return QObject::eventFilter(watched, event);
    QMdiSubWindow* active = m_area->activeSubWindow();
    if (!active || !active->widget()) return QObject::eventFilter(watched, event);
    for (QAbstractButton* b : active->widget()->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        if (QKeySequence::mnemonic(b->text()) == e->key()) {
            // Returning true ends the event here, so the platform does not move the focus as well.
            b->animateClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace basMisc
