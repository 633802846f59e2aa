#pragma once
// The system registry of this build: hives kept as registry-export text files, one per hive,
// under registryFolder(). Several processes (the program, the registration tool) read and
// write the same files, so every call goes to the file: writes lock, re-read, change, write a
// temporary file and rename it over; reads re-read whenever the file changed.
//
// Usage:
//   using namespace platform::registry;
//   if (auto k = Key::open(Hive::ClassesRoot, "Corvane_Exporter.Plainor\\Clsid"))
//       clsid = k->stringValue(QString()).value_or(QString());   // "" names the default value
//   Key::create(Hive::CurrentUser, "Software\\Corvane")->setString("Log File", path);
//   for (int i = 0; auto name = root->subkeyAt(i); ++i) ...   // stops past the last subkey
//
// Names of keys and values compare case-insensitively and keep the spelling they were
// created with. Subkeys and values enumerate in the order they were first created (for a
// hand-edited file, the order they first appear in it); a rewrite keeps that order.
// Nothing here throws: failures are an empty optional or false. A damaged hive file is
// reported once through platform::logDiagnostic, read as empty, and kept beside the hive
// (<hive>.reg.corrupt-<timestamp>) before the next write replaces it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::registry {

// The predefined root keys, numbered as the platform numbers them. Only the first three are
// stored; the others are accepted, read as empty and refuse writes.
enum class Hive : quint32 {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

// Value type codes of the platform.
namespace type {
constexpr quint32 None = 0;          // REG_NONE
constexpr quint32 String = 1;        // REG_SZ: text and a terminating NUL
constexpr quint32 ExpandString = 2;  // REG_EXPAND_SZ
constexpr quint32 Binary = 3;        // REG_BINARY
constexpr quint32 DWord = 4;         // REG_DWORD: four bytes, least significant first
constexpr quint32 Link = 6;          // REG_LINK
constexpr quint32 MultiString = 7;   // REG_MULTI_SZ: texts each ended by NUL, then a NUL
constexpr quint32 ResourceList = 8;  // REG_RESOURCE_LIST
} // namespace type

// One value: its name ("" for the default value), type code and stored bytes. Texts are
// stored as UTF-8.
struct Value {
    QString name;
    quint32 type = type::None;
    QByteArray data;
};

// "HKEY_CURRENT_USER" and so on; hiveFromName also takes the short forms (HKCU, HKLM, HKCR,
// HKU, HKCC), case-insensitively.
QString hiveName(Hive hive);
std::optional<Hive> hiveFromName(const QString& name);
// Whether the hive is kept in a file (and so can be written).
bool isStored(Hive hive);

// $CORVANE_REGISTRY_DIR, else $XDG_CONFIG_HOME/corvane/registry, else ~/.config/corvane/registry.
QString registryFolder();
// The file of a stored hive: registryFolder()/HKEY_CURRENT_USER.reg and so on.
QString hiveFile(Hive hive);

// Helpers for building and decoding value data.
QByteArray stringData(const QString& text);          // UTF-8 and one NUL
QByteArray dwordData(quint32 number);                // four bytes, little-endian
QByteArray multiStringData(const QStringList& texts);

// A key named by its hive and path ("Software\\Corvane"; "" is the hive's root). It holds no
// file content: every call reads the hive anew, and a key deleted by someone else makes later
// calls fail. Paths below the key are relative and backslash-separated.
class Key {
public:
    // The key when it exists.
    static std::optional<Key> open(Hive hive, const QString& path = {});
    // The key, created with its missing parents when needed; empty when the hive is not
    // stored, the path is malformed or the file cannot be written.
    static std::optional<Key> create(Hive hive, const QString& path);

    Hive hive() const { return m_hive; }
    // The path as the caller spelled it, without leading or trailing backslash.
    QString path() const { return m_path; }
    bool exists() const;

    std::optional<Value> value(const QString& name) const;
    // The text of a REG_SZ, REG_EXPAND_SZ or REG_LINK value, without its terminating NUL.
    std::optional<QString> stringValue(const QString& name) const;
    // A REG_DWORD value.
    std::optional<quint32> dwordValue(const QString& name) const;

    // Store a value, replacing one of the same name (which keeps its spelling and position).
    bool setValue(const QString& name, quint32 type, const QByteArray& data) const;
    bool setString(const QString& name, const QString& text) const;
    bool setDWord(const QString& name, quint32 number) const;
    // False when the value (or the key) does not exist.
    bool deleteValue(const QString& name) const;

    // Enumeration by position from 0; empty past the end or for a negative index.
    std::optional<QString> subkeyAt(int index) const;
    std::optional<Value> valueAt(int index) const;
    QStringList subkeyNames() const;
    QList<Value> values() const;

    std::optional<Key> openSubkey(const QString& relativePath) const;
    std::optional<Key> createSubkey(const QString& relativePath) const;

private:
    Key(Hive hive, QString path) : m_hive(hive), m_path(std::move(path)) {}
    Hive m_hive;
    QString m_path;
};

enum class DeleteMode {
    OnlyIfEmpty,   // refuse a key that still has subkeys (values go with it)
    WithSubkeys,   // remove the whole tree below it
};
// Delete the key at path (not the hive's root). False when it does not exist, has subkeys
// under OnlyIfEmpty, or the file cannot be written.
bool deleteKey(Hive hive, const QString& path, DeleteMode mode = DeleteMode::OnlyIfEmpty);

} // namespace platform::registry
