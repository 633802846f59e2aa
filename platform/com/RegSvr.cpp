// corvane-regsvr [/s] [/u] FILE: registers (or with /u unregisters) the component library
// FILE by calling its own DllRegisterServer (DllUnregisterServer). Without /s the outcome is
// told in a message box when a display is at hand, and always on the console. Exit codes:
// 0 done, 1 bad arguments, 3 the library cannot be loaded, 4 it lacks the entry point,
// 5 the entry point reported failure.
#include "Server.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>
#include <memory>

namespace {

// A box only where someone can see and answer it: never on the offscreen or minimal platforms.
bool haveDisplay() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal"))) return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int finish(int argc, char** argv, bool silent, int code, const QString& text) {
    if (silent) return code;
    std::fprintf(code == 0 ? stdout : stderr, "%s\n", text.toLocal8Bit().constData());
    if (haveDisplay()) {
        QApplication app(argc, argv);
        ui::MsgBox(text, code == 0 ? ui::vbInformation : ui::vbCritical, QStringLiteral("Corvane Registration"));
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    bool silent = false, unregister = false;
    QString file;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0) silent = true;
        else if (a.compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0) unregister = true;
        else if (file.isEmpty()) file = a;   // anything else is the file, absolute paths included
        else return finish(argc, argv, silent, 1, QStringLiteral("More than one file given: ") + a +
                           QStringLiteral("\nUsage: corvane-regsvr [/s] [/u] FILE"));
    }
    if (file.isEmpty())
        return finish(argc, argv, silent, 1, QStringLiteral("No file given.\nUsage: corvane-regsvr [/s] [/u] FILE"));

    // Opened by its absolute path, so that the library records where it really lives.
    const QString path = QFileInfo(file).absoluteFilePath();
    void* lib = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return finish(argc, argv, silent, 3, QStringLiteral("Could not load ") + path + QStringLiteral(":\n") +
                                                 QString::fromLocal8Bit(dlerror()));
    const char* symbol = unregister ? platform::com::UnregisterSymbol : platform::com::RegisterSymbol;
    auto entry = reinterpret_cast<platform::com::RegisterFn>(dlsym(lib, symbol));
    if (!entry)
        return finish(argc, argv, silent, 4, path + QStringLiteral(" has no entry point ") + QLatin1String(symbol) +
                                                 QStringLiteral("; it is not a component library."));
    const qint32 rc = entry();
    if (rc != platform::com::result::Ok)
        return finish(argc, argv, silent, 5, QLatin1String(symbol) + QStringLiteral(" of ") + path +
                                                 QStringLiteral(" failed with code 0x") +
                                                 QString::number(quint32(rc), 16).toUpper() + QLatin1Char('.'));
    return finish(argc, argv, silent, 0, (unregister ? QStringLiteral("Unregistered ") : QStringLiteral("Registered ")) +
                                             path + QLatin1Char('.'));
}
