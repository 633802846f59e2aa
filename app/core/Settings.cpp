/*
 * Turns each setting's descriptor into a hive, key and value name, and reads or writes it through
 * KxUtils. Plain settings share one key; those kept per datasource use a subkey, with the
 * datasource as the value's name. ReadSettings copies five values into globals, which a later
 * WriteSetting leaves unchanged until ReadSettings runs again.
 */
#include "Settings.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "utilities/KxUtils.h"
#include <QDir>
#include <QStandardPaths>

namespace basMisc {

QString DefaultLogFile() { return QDir::home().filePath(QStringLiteral("Corvane.log")); }

QVariant settings::DefaultUsername() { return KxUtils::instance().WinUserName().toLower(); }

QVariant settings::DefaultTerminalEmulator() {
    // The first name found on PATH wins, so the system's preferred terminal comes before plain
    // xterm.
    for (const char* name : {"x-terminal-emulator", "xterm"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return QString();
}

namespace {
KxUtils::RegHives hiveOf(const Setting& s) { return s.machineWide ? KxUtils::HKEY_LOCAL_MACHINE : KxUtils::HKEY_CURRENT_USER; }
// For TypeMapTypes this gives "Software\Corvane\Type Map".
QString keyOf(const PerDatasource& s) { return SettingsKey + QLatin1Char('\\') + QString::fromLatin1(s.key); }
} // namespace

QString ReadSetting(const Setting& s) {
    // The default is computed on each read, even when a value is stored; for TerminalEmulator that
    // means a search of PATH every time.
    return KxUtils::instance().RegRead(hiveOf(s), SettingsKey, QString::fromLatin1(s.name), s.defaultValue());
}

QString ReadSetting(const PerDatasource& s, const QString& datasource, const QString& fallback) {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, keyOf(s), datasource, fallback);
}

void WriteSetting(const PerDatasource& s, const QString& datasource, const QString& text) {
    KxUtils::instance().RegWrite(KxUtils::HKEY_CURRENT_USER, keyOf(s), datasource, KxUtils::ValString, text);
}

bool IsPasswordName(const QString& name) {
    static const QStringList refused = {QStringLiteral("Password"), QStringLiteral("PWD"), QStringLiteral("Passwd")};
    for (const QString& r : refused)
        if (name.compare(r, Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {
bool allowed(const Setting& s) {
    if (!IsPasswordName(QString::fromLatin1(s.name))) return true;
    // Logs the setting's name but not its text, which would put the password in the log.
    platform::logDiagnostic(QStringLiteral("Setting not saved: passwords are never stored (") +
                            QString::fromLatin1(s.name) + QLatin1Char(')'));
    return false;
}
} // namespace

void WriteSetting(const Setting& s, const QString& text) {
    if (!allowed(s)) return;
    KxUtils::instance().RegWrite(hiveOf(s), SettingsKey, QString::fromLatin1(s.name), KxUtils::ValString, text);
}

void WriteSettingNumber(const Setting& s, quint32 number) {
    if (!allowed(s)) return;
    KxUtils::instance().RegWrite(hiveOf(s), SettingsKey, QString::fromLatin1(s.name), KxUtils::ValDWord, number);
}

bool EqualsOne(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Text that is no number fails through ok; " 001 " is trimmed, converts to 1.0 and counts as
    // on.
    return ok && v == 1.0;
}

void ReadSettings() {
    using namespace basGlobal;
    gLogging = EqualsOne(ReadSetting(settings::Logging));
    gMaskPassword = EqualsOne(ReadSetting(settings::MaskPassword));
    gLogFile = ReadSetting(settings::LogFile);
    gButtonBar = EqualsOne(ReadSetting(settings::ButtonBar));
    gSQLPane = EqualsOne(ReadSetting(settings::SQLPane));
}

} // namespace basMisc
