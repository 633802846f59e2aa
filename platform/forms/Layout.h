#pragma once
// A window's size as designed, in twips: its initial size and, where the design gives one,
// the least size it may be made. Windows lay their controls out with Qt layouts; the least
// size never drops below what the layout needs to keep every control reachable.
#include "Twips.h"
#include <QWidget>

namespace forms {

inline void SetTwipsSize(QWidget* w, int widthTwips, int heightTwips, int leastWidthTwips = 0,
                         int leastHeightTwips = 0) {
    const QSize least = QSize(TwipsToPixels(leastWidthTwips), TwipsToPixels(leastHeightTwips))
                            .expandedTo(w->minimumSizeHint());
    w->setMinimumSize(least);
    w->resize(QSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)).expandedTo(least));
}

} // namespace forms
