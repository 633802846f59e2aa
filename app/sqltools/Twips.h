#pragma once
// Window measures are given in twips; the screen works at 15 twips to the pixel.
namespace sqltools {
constexpr int twips(int t) { return t / 15; }
}
