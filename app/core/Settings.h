#pragma once
// The program's settings: values under HKEY_CURRENT_USER\Software\Corvane, each read through
// one accessor with its default stated beside its name, and the start-up reads that mirror
// five of them into basGlobal.
//
//   if (basMisc::EqualsOne(basMisc::ReadSetting(basMisc::settings::ButtonBar))) ...
//   basMisc::WriteSetting(basMisc::settings::LogFile, path);
#include <QString>
#include <QVariant>

namespace basMisc {

inline const QString SettingsKey = QStringLiteral("Software\\Corvane");

struct Setting {
    const char* name;
    QVariant (*defaultValue)();
    bool machineWide = false;   // under HKEY_LOCAL_MACHINE instead of the user's hive
};

// Values kept under a key of their own, one per name: a datasource, or an ADO type of the
// migration's type map.
struct PerDatasource {
    const char* key;   // below SettingsKey
};

// ~/Corvane.log: the log file when none is set.
QString DefaultLogFile();

namespace settings {
// name, default when missing                      meaning
inline const Setting Logging{"Logging", [] { return QVariant(0); }};                  // log lines go to the file
inline const Setting MaskPassword{"Mask Password", [] { return QVariant(1); }};       // option shown in frmOptions
inline const Setting LogFile{"Log File", [] { return QVariant(DefaultLogFile()); }};  // path of the log file
inline const Setting ButtonBar{"Button Bar", [] { return QVariant(1); }};             // side bar shown
inline const Setting SQLPane{"SQL Pane", [] { return QVariant(1); }};                 // bottom pane shown
inline const Setting ButtonBarPos{"Button Bar Pos", [] { return QVariant(3); }};      // REG_DWORD: side bar's dock side
inline const Setting SQLPanePos{"SQL Pane Pos", [] { return QVariant(2); }};          // REG_DWORD: bottom pane's dock side
inline const Setting DataSource{"DataSource", [] { return QVariant(QString()); }};    // last logon; "Not Found" when missing
QVariant DefaultUsername();                                                           // the system user, lower-cased
inline const Setting Username{"Username", &DefaultUsername};                          // last logon's user
inline const Setting RecordsetViewer{"Recordset Viewer", [] { return QVariant(QStringLiteral("Screen")); }};
inline const Setting Printer{"Printer", [] { return QVariant(QString()); }};          // "Not Found" when missing
// the command that starts the ODBC datasource administrator; none set up by default
inline const Setting OdbcAdministrator{"ODBC Administrator", [] { return QVariant(QString()); }};
QVariant DefaultTerminalEmulator();                                                   // x-terminal-emulator or xterm on PATH
inline const Setting TerminalEmulator{"Terminal Emulator", &DefaultTerminalEmulator};  // the terminal psql runs in
inline const Setting PsqlPath{"Psql Path", [] { return QVariant(QStringLiteral("psql")); }, true};  // machine-wide
inline const PerDatasource DbServers{"db Servers"};   // the host psql reaches each datasource's server on
inline const PerDatasource DbNames{"db Names"};       // the database psql opens for each datasource
inline const PerDatasource TypeMapTypes{"Type Map"};  // the migration's type for each ADO type name (TypeMap.h)
} // namespace settings

// The value as text; the default (as text) when missing, "Not Found" when the default is empty.
QString ReadSetting(const Setting& s);
// Writes a REG_SZ (WriteSetting) or REG_DWORD (WriteSettingNumber) value. A value named as a
// password is refused: no password is ever kept in the settings.
void WriteSetting(const Setting& s, const QString& text);
void WriteSettingNumber(const Setting& s, quint32 number);
bool IsPasswordName(const QString& name);
// A datasource's value, or `fallback` when none is kept; writing keeps it.
QString ReadSetting(const PerDatasource& s, const QString& datasource, const QString& fallback);
void WriteSetting(const PerDatasource& s, const QString& datasource, const QString& text);

// A setting is on when its text equals the number 1: "1" and "001" are on, "0", "2", "yes"
// and the empty text are off.
bool EqualsOne(const QString& text);

// The start-up reads, in this order: gLogging, gMaskPassword, gLogFile, gButtonBar, gSQLPane.
void ReadSettings();

} // namespace basMisc
