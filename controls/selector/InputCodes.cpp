// Qt's key and mouse values in the numbering the control's events use.
#include "InputCodes.h"

namespace pickwen {

// Stateless lookups turn Qt's key, modifier and button values into small numbers; keys outside the
// table give 0, and modifiers or buttons not tested are dropped.
qint16 keyCode(int k) {
    // Qt numbers letters and digits by their upper-case ASCII codes, so they pass unchanged.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return qint16(k);
    // F5 lies 4 past F1, giving 0x70 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return qint16(0x70 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    // Qt reports Shift+Tab as Backtab; only the shift state tells the two apart.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

qint16 shiftState(Qt::KeyboardModifiers m) {
    // Shift with Alt gives 1 | 4 = 5.
    return qint16((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

qint16 mouseButtons(Qt::MouseButtons b) {
    return qint16((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}

} // namespace pickwen
