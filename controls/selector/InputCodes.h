#pragma once
// Key codes, shift states and mouse buttons as the control's input events hand them on:
// virtual-key numbers (65 for A, 13 for Enter, 112 for F1), shift 1 / ctrl 2 / alt 4,
// buttons left 1 / right 2 / middle 4.
#include <QtGlobal>
#include <Qt>

namespace pickwen {

qint16 keyCode(int qtKey);
qint16 shiftState(Qt::KeyboardModifiers m);
qint16 mouseButtons(Qt::MouseButtons b);

} // namespace pickwen
