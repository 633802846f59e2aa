/*
 * Rebuilds the menu's window section from scratch, using a marker property on each action to tell
 * its own entries from the menu's fixed items. The entries come from the open-windows list,
 * filtered to visible MDI children.
 */
#include "WindowList.h"
#include "Forms.h"
#include <QAction>
#include <QMdiSubWindow>

namespace forms {
namespace {
const char* const SectionMark = "formsWindowList";
}

QList<QWidget*> ChildWindows() {
    QList<QWidget*> out;
    for (QWidget* w : Forms())
        // a closed window lingers until its deferred deletion; it is no longer open
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && !sub->isHidden()) out << w;
    return out;
}

void RebuildWindowList(QMenu* menu) {
    if (!menu) return;
    for (QAction* a : menu->actions())
        if (a->property(SectionMark).toBool()) {
            menu->removeAction(a);
            // Deferred, so an action whose triggered signal is still being delivered is not
            // destroyed under it.
            a->deleteLater();
        }
    const QList<QWidget*> windows = ChildWindows();
    if (windows.isEmpty()) return;
    QMdiSubWindow* active = mdiArea() ? mdiArea()->activeSubWindow() : nullptr;
    QAction* sep = menu->addSeparator();
    sep->setProperty(SectionMark, true);
    int n = 0;
    for (QWidget* w : windows) {
        ++n;
        // Entries 1 to 9 get their digit as keyboard mnemonic; the tenth reads "10 " without one.
        const QString number = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
        QAction* a = menu->addAction(number + w->windowTitle());
        a->setProperty(SectionMark, true);
        a->setCheckable(true);
        a->setChecked(active && active->widget() == w);
        // A window can be deleted while its entry remains; the guarded pointer is then null and
        // the click does nothing.
        QPointer<QWidget> target(w);
        QObject::connect(a, &QAction::triggered, a, [target] {
            if (target) Show(target);
        });
    }
}

} // namespace forms
