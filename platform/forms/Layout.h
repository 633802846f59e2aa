#pragma once
// A window's size as designed, in twips: its initial size and the least size at which every
// control stays reachable. Windows lay their controls out with Qt layouts inside it.
#include "Twips.h"
#include <QWidget>

namespace forms {

inline void SetTwipsSize(QWidget* w, int widthTwips, int heightTwips) {
    const QSize designed(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    // the layout's own least size wins where the controls need more room than the design gave
    w->setMinimumSize(designed.expandedTo(w->minimumSizeHint()));
    w->resize(designed.expandedTo(w->minimumSizeHint()));
}

} // namespace forms
