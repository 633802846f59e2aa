#pragma once
// How a browser window pops up one of the main window's popup menus: on the release of the
// right mouse button over its list, tree or grid, at the mouse position. Other buttons do nothing.
#include <QString>
class QMenu;
class QWidget;

namespace basMisc {
// `view` is the list, tree or grid (an item view's viewport is watched for it).
void PopupOnRightButtonUp(QWidget* view, QMenu* popup);
// The same for one of the main window's popup menus by name ("mnuCTXTables"), looked up when
// the button goes up.
void PopupOnRightButtonUp(QWidget* view, const QString& popupName);
}
