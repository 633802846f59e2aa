// The one mapping from property colours (plain or system colour index) to the palette.
#include "SystemColor.h"
#include "platform/err/Err.h"
#include <QApplication>
#include <QPalette>

namespace pickwen {

namespace {
constexpr quint32 LastSystemIndex = 30;   // the menu bar colour, the highest index there is

QColor systemColor(quint32 index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0:  return pal.color(QPalette::Mid);                            // scroll bar
    case 1:  return pal.color(QPalette::Dark);                           // desktop
    case 2:  case 27: case 29: return pal.color(QPalette::Highlight);     // active caption, menu highlight
    case 3:  case 28: return pal.color(QPalette::Inactive, QPalette::Highlight); // inactive caption
    case 4:  case 30: return pal.color(QPalette::Window);                // menu, menu bar
    case 5:  return pal.color(QPalette::Base);                           // window
    case 6:  return pal.color(QPalette::Shadow);                         // window frame
    case 7:  return pal.color(QPalette::WindowText);                     // menu text
    case 8:  return pal.color(QPalette::Text);                           // window text
    case 9:  return pal.color(QPalette::HighlightedText);                // caption text
    case 10: case 11: return pal.color(QPalette::Button);                // borders
    case 12: return pal.color(QPalette::Mid);                            // application workspace
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);                         // button face
    case 16: return pal.color(QPalette::Dark);                           // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);       // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return pal.color(QPalette::Light);                          // button highlight
    case 21: return pal.color(QPalette::Shadow);                         // 3-D dark shadow
    case 22: return pal.color(QPalette::Midlight);                       // 3-D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);                           // hot-tracked item
    default: return pal.color(QPalette::Window);                         // 25 is unused
    }
}
} // namespace

bool isValidOleColor(quint32 value) {
    if (value & SystemColorFlag) return (value & ~SystemColorFlag) <= LastSystemIndex;
    return (value & 0xFF000000u) == 0;
}

QColor oleColorToColor(quint32 value) {
    if (!isValidOleColor(value))
        throw platform::Error(380, QStringLiteral("Invalid property value"), QStringLiteral("Pickwen"));
    if (value & SystemColorFlag) return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 colorToOleColor(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace pickwen
