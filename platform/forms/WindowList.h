#pragma once
// The Window menu's list of open child windows, which the MDI area does not give: a section
// below the menu's own items with one entry per child window (load order, the active one
// ticked); choosing an entry brings that window to the front.
#include <QMenu>

namespace forms {

// Rebuilds the section of `menu` from the open-windows list; the menu's own items stay.
void RebuildWindowList(QMenu* menu);
// The windows the list shows: the open (not closed) windows that are children of the MDI area.
QList<QWidget*> ChildWindows();

} // namespace forms
