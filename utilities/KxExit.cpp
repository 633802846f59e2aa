// KxUtils::ExitWindows: turns a log-off, shut-down or restart request into the platform's
// request code and hands it to the installed handler. The built-in handler refuses: ending
// the user's session or stopping the machine is never done by this program on its own.
#include "KxUtils.h"
#include "platform/err/Err.h"
#include <mutex>

namespace {

std::mutex g_lock;
KxUtils::ExitRequestHandler g_handler;

bool refuse(int code) {
    platform::logDiagnostic(QStringLiteral("Log-off/shut-down request %1 refused: not enabled in this build.").arg(code));
    return false;
}

} // namespace

void KxUtils::setExitRequestHandler(ExitRequestHandler handler) {
    std::lock_guard l(g_lock);
    g_handler = std::move(handler);
}

qint16 KxUtils::ExitWindows(ExitType Method, bool ForceExit) const {
    int code = 0;
    switch (Method) {
    case exLogoff: code = 0; break;
    case exShutdown: code = 1; break;
    case exReboot: code = 2; break;
    default: return 0;
    }
    if (ForceExit) code += 4;
    ExitRequestHandler h;
    {
        std::lock_guard l(g_lock);
        h = g_handler;
    }
    try {
        return (h ? h(code) : refuse(code)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
