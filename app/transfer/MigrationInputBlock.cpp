#include "MigrationInputBlock.h"
#include <QApplication>
#include <QEvent>

MigrationInputBlock::MigrationInputBlock(QWidget* allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }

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
        if (!w || !m_allowed) return false;
        // The wizard itself (and what it contains) stays usable, its own closing aside.
        if (w == m_allowed.data()) return event->type() == QEvent::Close;
        if (m_allowed->isAncestorOf(w)) return false;
        return true;
    }
    default: return false;
    }
}
