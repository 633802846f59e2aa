#pragma once
// The program's commands by item name. The frame's menus, popup menus and side bar list every
// item the program has (their captions and order live with the frame); what an item does is
// bound here, by the subsystem whose window it opens or calls. An item is enabled exactly when
// a handler is bound to it.
//
// A subsystem binds its items in its one registration file:
//
//     namespace {
//     void bind() {
//         commands::Bind("mnuSchemaTables", commands::OpenOnce<frmTables>("frmMain, mnuSchemaTables_Click"));
//         commands::Bind("mnuCTXTables_Drop", commands::OnWindow(&frmTables::cmdDropTable_Click));
//     }
//     } // namespace
//     CORVANE_COMMANDS(bind);
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace commands {

using Handler = std::function<void()>;

// Binds (or, with an empty handler, unbinds) an item. A later binding of the same item
// replaces the earlier one.
void Bind(const QString& item, Handler handler);
bool IsBound(const QString& item);
// Runs the item's handler; false when none is bound.
bool Run(const QString& item);
// The items bound so far, in no particular order.
QStringList BoundItems();

// Told of every change of a binding after start-up (the frame enables or disables the item).
void setBindingListener(std::function<void(const QString& item)> listener);

// Runs a subsystem's binding function when the program's image is loaded.
struct Registration {
    explicit Registration(void (*bind)());
};

// The popup menus belong to the frame; it says where a named one is ("mnuCTXTables").
void setPopupSource(std::function<QMenu*(const QString& name)> source);
QMenu* PopupMenu(const QString& name);

// Opens the one instance of a window class (loaded on first use, then brought to the front),
// under the trap named by `where`.
template <class T>
Handler OpenOnce(const QString& where) {
    return [where] { platform::trap(where, [] { forms::Show(forms::DefaultInstance<T>()); }); };
}

// Calls a public handler of the one instance of a window class (a popup menu's item). The
// handler traps its own errors, as every handler does.
template <class T>
Handler OnWindow(void (T::*handler)()) {
    return [handler] { (forms::DefaultInstance<T>()->*handler)(); };
}

} // namespace commands

#define CORVANE_COMMANDS_CAT2(a, b) a##b
#define CORVANE_COMMANDS_CAT(a, b) CORVANE_COMMANDS_CAT2(a, b)
// Registers a binding function of this file; the subsystem library is linked whole, so the
// registration runs although nothing names this file.
#define CORVANE_COMMANDS(fn) \
    static const ::commands::Registration CORVANE_COMMANDS_CAT(corvane_commands_, __LINE__)(&(fn))
