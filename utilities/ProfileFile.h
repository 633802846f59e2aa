#pragma once
// Profile (INI) files with the platform's rules: [Section] lines and Setting=Value lines,
// names matched without regard to case and blanks around them, the first match winning, a
// value in matching quotes given without them. A file named without a folder lives in the
// user's configuration folder ($XDG_CONFIG_HOME/corvane), as such files lived in the system
// folder. Writing changes the one line and keeps every other line, comments included.
#include <QString>
#include <optional>

namespace ostrel {

QString profilePath(const QString& iniFile);
// The setting's value, or nothing when the file, section or setting is missing.
std::optional<QString> readProfileString(const QString& iniFile, const QString& section, const QString& setting);
// Creates the file, section and setting as needed. Refuses names or values that would not
// read back as the same one setting: line breaks anywhere, "=" in the setting, "]" in the
// section, or an empty section or setting name.
bool writeProfileString(const QString& iniFile, const QString& section, const QString& setting, const QString& value);

} // namespace ostrel
