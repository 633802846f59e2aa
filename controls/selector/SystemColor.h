#pragma once
// Colours as the control properties carry them: 0x00BBGGRR for a plain colour, or the high
// bit set and a system colour index (0x80000005 the window colour, 0x80000008 window text)
// in the low byte. One place maps them to the palette.
#include <QColor>
#include <cstdint>

namespace pickwen {

constexpr quint32 SystemColorFlag = 0x80000000u;
constexpr quint32 vbWindowBackground = 0x80000005u;
constexpr quint32 vbWindowText = 0x80000008u;
constexpr quint32 vbButtonFace = 0x8000000Fu;

// False for values the platform refuses (an unknown system index, a high byte it does not know).
bool isValidOleColor(quint32 value);
// The colour a value stands for in the application's current palette; raises invalid
// property value (380) for a value isValidOleColor refuses.
QColor oleColorToColor(quint32 value);
// The plain 0x00BBGGRR form of a colour.
quint32 colorToOleColor(const QColor& c);

} // namespace pickwen
