// KxUtils profile (INI) file members.
#include "KxUtils.h"
#include "ProfileFile.h"

namespace {
// Values come back in a buffer of 255 characters, so at most 254 of them.
constexpr qsizetype kValueLimit = 254;
}

QVariant KxUtils::IniRead(const QString& iniFile, const QString& Section, const QString& Setting,
                          const QString& Default) const {
    try {
        const auto v = ostrel::readProfileString(iniFile, Section, Setting);
        if (!v || v->isEmpty()) return Default;
        return v->left(kValueLimit);
    } catch (...) {
        return Default;
    }
}

qint16 KxUtils::IniWrite(const QString& iniFile, const QString& Section, const QString& Setting,
                         const QString& Value) const {
    try {
        return ostrel::writeProfileString(iniFile, Section, Setting, Value) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
