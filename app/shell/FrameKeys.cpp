#include "FrameKeys.h"
#include "platform/forms/Forms.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTimer>

namespace basMisc {

FrameKeys::FrameKeys(QMdiArea* area, QMenuBar* bar, QObject* parent) : QObject(parent), m_area(area), m_bar(bar) {}

void FrameKeys::EnterMenuBar() {
    if (!m_bar) return;
    for (QAction* a : m_bar->actions())
        if (a->isEnabled() && a->isVisible() && !a->isSeparator()) {
            m_bar->setActiveAction(a);
            return;
        }
}

// Keys typed into the frame or one of its child windows; a modal dialog or a menu keeps its own.
bool FrameKeys::ownsKeysOf(QObject* watched) const {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_bar || w->window() != m_bar->window()) return false;
    return QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr;
}

bool FrameKeys::mnemonic(QEvent* event) {
    auto* e = static_cast<QShortcutEvent*>(event);
    if (!e->isAmbiguous() || !m_bar) return false;
    if (QMdiSubWindow* active = m_area ? m_area->activeSubWindow() : nullptr; active && active->widget()) {
        for (QAbstractButton* b : active->widget()->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled()) continue;
            if (QKeySequence::mnemonic(b->text()) == e->key()) {
                b->animateClick();
                return true;
            }
        }
    }
    for (QAction* a : m_bar->actions())
        if (a->isEnabled() && a->isVisible() && QKeySequence::mnemonic(a->text()) == e->key()) {
            // opened once the shortcut's delivery is over, as a click on the title would
            QTimer::singleShot(0, m_bar, [bar = m_bar, a = QPointer<QAction>(a)] {
                if (bar && a) bar->setActiveAction(a);
            });
            return true;
        }
    return false;
}

bool FrameKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut:
        m_altAlone = false;
        if (mnemonic(event)) return true;
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!ownsKeysOf(watched)) break;
        auto* k = static_cast<QKeyEvent*>(event);
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Alt && (mods & ~Qt::AltModifier) == Qt::NoModifier) {
            if (event->type() == QEvent::KeyPress && !k->isAutoRepeat()) m_altAlone = !m_bar->activeAction();
            break;
        }
        m_altAlone = false;   // a key a shortcut takes reaches no widget, only its override
        const bool f10 = k->key() == Qt::Key_F10 && mods == Qt::NoModifier;
        const bool ctrlF4 = k->key() == Qt::Key_F4 && mods == Qt::ControlModifier;
        if (!f10 && !ctrlF4) break;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();   // ours, whatever the focused input would do with it
            return true;
        }
        if (f10) {
            EnterMenuBar();
        } else if (QMdiSubWindow* active = m_area ? m_area->activeSubWindow() : nullptr) {
            QWidget* w = active->widget();
            // closed after the key's delivery, by the window's own rules
            QTimer::singleShot(0, m_area, [w = QPointer<QWidget>(w ? w : active)] {
                if (w) forms::Unload(w);
            });
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() != Qt::Key_Alt || k->isAutoRepeat() || !m_altAlone) break;
        m_altAlone = false;
        if (!ownsKeysOf(watched)) break;
        // after the platform's own handling: where it already entered the bar, it stays so
        QTimer::singleShot(0, this, [this] {
            if (m_bar && !m_bar->activeAction() && !QApplication::activePopupWidget()) EnterMenuBar();
        });
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        m_altAlone = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace basMisc
