#pragma once
// Window and control sizes are designed in twips; the screen works in pixels, 15 twips each.
namespace forms {
constexpr int TwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
}
