#include "PopupTrigger.h"
#include <QAbstractScrollArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace basMisc {
namespace {
class RightButtonUp : public QObject {
public:
    RightButtonUp(QObject* parent, QMenu* popup) : QObject(parent), m_popup(popup) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::RightButton && m_popup) m_popup->popup(me->globalPosition().toPoint());
        }
        return false;
    }

private:
    QPointer<QMenu> m_popup;
};
} // namespace

void PopupOnRightButtonUp(QWidget* view, QMenu* popup) {
    if (!view) return;
    QWidget* target = view;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) target = area->viewport();
    target->installEventFilter(new RightButtonUp(target, popup));
}

} // namespace basMisc
