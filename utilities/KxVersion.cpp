// KxUtils version members: the running system's name, version, build and release text, from
// the kernel (uname) and the distribution (/etc/os-release).
#include "KxUtils.h"
#include "SystemFacts.h"
#include <QRegularExpression>

namespace {

// "6.1.0-18-amd64" -> {6, 1, 0}
QList<quint32> releaseNumbers() {
    // Either empty, when uname fails, or exactly three numbers, so callers may index 0 to 2 once
    // they have ruled out empty.
    QList<quint32> n;
    const auto k = ostrel::kernel();
    if (!k) return n;
    const auto m = QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(k->release);
    // Parts that the release lacks become 0, since an unmatched group is empty text: "6.1-rc2"
    // gives {6, 1, 0}.
    for (int i = 1; i <= 3; ++i) n << (m.hasMatch() ? m.captured(i).toUInt() : 0u);
    return n;
}

} // namespace

QString KxUtils::WinVer() const {
    try {
        const auto n = releaseNumbers();
        if (n.isEmpty()) return {};
        return QStringLiteral("%1.%2").arg(n[0]).arg(n[1]);
    } catch (...) {
        return {};
    }
}

QString KxUtils::WinBuild() const {
    try {
        const auto n = releaseNumbers();
        if (n.isEmpty()) return {};
        // The low 16 bits of the third number: "5.15.167" gives "167", and 65536 would wrap to
        // "0".
        return QString::number(n[2] & 0xFFFF);
    } catch (...) {
        return {};
    }
}

QString KxUtils::WinName() const {
    try {
        const auto k = ostrel::kernel();
        return k ? k->sysname : QString(QLatin1String(""));
    } catch (...) {
        return QString(QLatin1String(""));
    }
}

QString KxUtils::WinInfo() const {
    try {
        // Cut to 128 characters before the leading blanks go, so the result can be shorter than
        // that.
        QString info = ostrel::distributionName().left(128);
        while (info.startsWith(QLatin1Char(' '))) info.remove(0, 1);
        return info;
    } catch (...) {
        return QString(QLatin1String(""));
    }
}
