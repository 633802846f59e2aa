/*
 * Shows a menu from an event filter that is a child of the watched widget, so Qt deletes it with
 * that widget and the caller keeps nothing.
 */
#include "PopupTrigger.h"
#include "Commands.h"
#include <QAbstractScrollArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace basMisc {
namespace {
class RightButtonUp : public QObject {
public:
    RightButtonUp(QObject* parent, QMenu* popup) : QObject(parent), m_popup(popup) {}
    RightButtonUp(QObject* parent, QString name) : QObject(parent), m_name(std::move(name)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            QMenu* menu = m_name.isEmpty() ? m_popup.data() : commands::PopupMenu(m_name);
            if (me->button() == Qt::RightButton && menu) menu->popup(me->globalPosition().toPoint());
        }
        // The release is passed on, so the view still handles it.
        return false;
    }

private:
    // Turns null when the menu is deleted, and a later release then shows nothing.
    QPointer<QMenu> m_popup;
    QString m_name;
};
} // namespace

void PopupOnRightButtonUp(QWidget* view, QMenu* popup) {
    if (!view) return;
    QWidget* target = view;
    // A scroll area gets its mouse events on the viewport, so a filter on the view would miss
    // them.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) target = area->viewport();
    target->installEventFilter(new RightButtonUp(target, popup));
}

void PopupOnRightButtonUp(QWidget* view, const QString& popupName) {
    if (!view) return;
    QWidget* target = view;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) target = area->viewport();
    target->installEventFilter(new RightButtonUp(target, popupName));
}

} // namespace basMisc
