/*
 * An application-wide event filter that is active exactly as long as the object exists. For mouse,
 * key, shortcut, wheel and close events it looks for a reason to let the event pass, and swallows
 * it by returning true when none is found. Other events, such as painting and timers, go through
 * untouched.
 */
#include "MigrationInputBlock.h"
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>

MigrationInputBlock::MigrationInputBlock(QWidget* allowed, QStringList allowedWindows)
    : m_allowed(allowed), m_allowedWindows(std::move(allowedWindows)) {
    qApp->installEventFilter(this);
}

MigrationInputBlock::~MigrationInputBlock() { qApp->removeEventFilter(this); }

bool MigrationInputBlock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Close: {
        auto* w = qobject_cast<QWidget*>(watched);
        // If the allowed widget has been destroyed the guarded pointer is null and nothing is
        // blocked any more, so the application cannot stay locked.
        if (!w || !m_allowed) return false;
        // The wizard itself (and what it contains) stays usable, its own closing aside.
        if (w == m_allowed.data()) return event->type() == QEvent::Close;
        if (m_allowed->isAncestorOf(w)) return false;
        // A window's frame in the MDI area counts as the window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget()) {
            if (sub->widget() == m_allowed.data()) return event->type() == QEvent::Close;
            if (m_allowedWindows.contains(sub->widget()->objectName())) return false;
        }
        if (QWidget* modal = QApplication::activeModalWidget(); modal && (modal == w || modal->isAncestorOf(w))) return false;
        // Climbs the parents because events go to the control itself, while the allowed name
        // belongs to a window around it.
        for (QWidget* p = w; p; p = p->parentWidget())
            if (m_allowedWindows.contains(p->objectName())) return false;
        return true;
    }
    default: return false;
    }
}
