#pragma once
// The open-windows list: every window of the program in load order, each with a unique id
// that stands for its window handle. Most window classes have one default instance, opened
// once and brought to the front on later requests; some (the SQL window, the result viewer)
// are created anew each time. Windows become children of the main window's MDI area.
#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace forms {

// The MDI area of the main window; nullptr when it goes (windows then show on their own).
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// Registers a window (if not yet) and returns its id. The window is deleted when closed.
qint64 Load(QWidget* w);
// Loads, shows and activates a window as an MDI child.
void Show(QWidget* w);

// The one default instance of a window class: the open one, or a new one made and loaded.
// `created` tells the caller whether it ran the window's load.
template <class T>
T* DefaultInstance(bool* created = nullptr);

QWidget* FindById(qint64 id);
qint64 IdOf(const QWidget* w);        // 0 when not in the list
QList<QWidget*> Forms();              // load order
// The first open window of a class name (the window's objectName, "frmTables").
QWidget* FindByName(const QString& className);

// Closes one window; false when it refused (asked the user and was told no).
bool Unload(QWidget* w);
// Closes every window, last to first; stops and returns false at the first that refuses.
bool UnloadAll();

// A dialog or editor shown as an MDI child (forms::SetDialogKeys marks it): it opens at its
// own size, also while another window is maximised.
void MarkDialog(QWidget* w);
bool IsDialog(const QWidget* w);

// MDI arrangements. Tiling gives no window less than its least size; what does not fit the
// area lies beyond its edge, where the area scrolls.
void Cascade();
void TileHorizontally();
void TileVertically();
void ArrangeIcons();

// Called whenever the list changes (the Window menu rebuilds itself).
void setChangeListener(std::function<void()> listener);

namespace detail {
QWidget* findDefault(const std::function<bool(QWidget*)>& isClass);
}

template <class T>
T* DefaultInstance(bool* created) {
    if (QWidget* w = detail::findDefault([](QWidget* x) { return qobject_cast<T*>(x) != nullptr; })) {
        if (created) *created = false;
        Show(w);
        return static_cast<T*>(w);
    }
    T* w = new T();
    if (created) *created = true;
    Load(w);
    return w;
}

} // namespace forms
