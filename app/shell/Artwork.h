#pragma once
// The program's own pictures, drawn rather than shipped: the side bar's icons and the logo.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace basMisc {
// The picture of a side bar image key ("Tables", "Vacuum", ...), 32 by 32 and larger.
QIcon SideBarPicture(const QString& key);
// The logo of the bottom pane, drawn to `size`.
QPixmap LogoPicture(const QSize& size);
}
