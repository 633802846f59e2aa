/*
 * Maps item names to handlers, so that code can run a command knowing only its name. The table,
 * the binding listener and the popup source are single instances shared by the whole program.
 */
#include "Commands.h"
#include <QHash>

namespace commands {
namespace {
// Function-local, so that registrations running before main find it built.
QHash<QString, Handler>& table() {
    static QHash<QString, Handler> t;
    return t;
}
std::function<void(const QString&)>& listener() {
    static std::function<void(const QString&)> l;
    return l;
}
std::function<QMenu*(const QString&)>& popupSource() {
    static std::function<QMenu*(const QString&)> s;
    return s;
}
} // namespace

void Bind(const QString& item, Handler handler) {
    // An empty handler removes the binding. The listener is told in both cases, after the table
    // has changed, so IsBound already gives it the new state.
    if (handler) table().insert(item, std::move(handler));
    else table().remove(item);
    if (listener()) listener()(item);
}

bool IsBound(const QString& item) { return table().contains(item); }

bool Run(const QString& item) {
    const auto it = table().constFind(item);
    if (it == table().constEnd()) return false;
    const Handler h = it.value();   // a copy: the handler may rebind its own item
    h();
    return true;
}

QStringList BoundItems() { return table().keys(); }

void setBindingListener(std::function<void(const QString&)> l) { listener() = std::move(l); }

// Constructing a Registration runs its function at once, so a static object can bind commands
// before main starts.
Registration::Registration(void (*bind)()) { bind(); }

void setPopupSource(std::function<QMenu*(const QString&)> source) { popupSource() = std::move(source); }

QMenu* PopupMenu(const QString& name) { return popupSource() ? popupSource()(name) : nullptr; }

} // namespace commands
