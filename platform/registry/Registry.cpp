/*
 * Turns calls on keys and values into lookups and edits of a tree of KeyNode objects that stands
 * for one hive. Reading methods take a tree from readHive and walk it with findKey. Writing ones
 * hand modifyHive a callback that finds the key again in the tree it is given and returns false
 * when there is nothing to change. A Key carries just a hive and a path, so open or create has to
 * succeed before its other methods can be called.
 */
#include "Registry.h"
#include "HiveStore.h"
#include "RegFormat.h"
#include <QDir>
#include <QtEndian>

namespace platform::registry {

using namespace detail;

namespace {

struct HiveNames {
    Hive hive;
    const char* name;
    const char* shortName;
};
// A number cast to Hive that has no row here gets an empty name, which is how Key::open refuses
// it. A null shortName marks a hive without a short form and must be tested before use.
constexpr HiveNames kHives[] = {
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {Hive::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {Hive::Users, "HKEY_USERS", "HKU"},
    {Hive::PerformanceData, "HKEY_PERFORMANCE_DATA", nullptr},
    {Hive::CurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
    {Hive::DynData, "HKEY_DYN_DATA", nullptr},
};

// Leaves the separator out when either side is empty: "Corvane" below the root stays "Corvane"
// without a leading backslash, and an empty relative path names the base key itself.
QString joinPath(const QString& base, const QString& rel) {
    if (base.isEmpty()) return rel;
    if (rel.isEmpty()) return base;
    return base + QLatin1Char('\\') + rel;
}

QString cleanPath(const QStringList& parts) { return parts.join(QLatin1Char('\\')); }

} // namespace

QString hiveName(Hive hive) {
    for (const auto& h : kHives)
        if (h.hive == hive) return QString::fromLatin1(h.name);
    return {};
}

std::optional<Hive> hiveFromName(const QString& name) {
    for (const auto& h : kHives) {
        if (name.compare(QLatin1String(h.name), Qt::CaseInsensitive) == 0) return h.hive;
        if (h.shortName && name.compare(QLatin1String(h.shortName), Qt::CaseInsensitive) == 0) return h.hive;
    }
    return std::nullopt;
}

bool isStored(Hive hive) {
    return hive == Hive::ClassesRoot || hive == Hive::CurrentUser || hive == Hive::LocalMachine;
}

// A variable that is set but empty counts as unset. The environment is read again at each call, so
// nothing here remembers an earlier folder.
QString registryFolder() {
    const QString dir = qEnvironmentVariable("CORVANE_REGISTRY_DIR");
    if (!dir.isEmpty()) return dir;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("corvane/registry"));
}

QString hiveFile(Hive hive) {
    return QDir(registryFolder()).filePath(hiveName(hive) + QStringLiteral(".reg"));
}

QByteArray stringData(const QString& text) {
    QByteArray d = text.toUtf8();
    d.append('\0');
    return d;
}

// The array must already hold four bytes, because qToLittleEndian writes in place. 42 becomes 2a
// 00 00 00 whatever the byte order of the host.
QByteArray dwordData(quint32 number) {
    QByteArray d(4, '\0');
    qToLittleEndian(number, d.data());
    return d;
}

// The texts "a" and "b" give the bytes 61 00 62 00 00; an empty list gives the closing NUL alone.
QByteArray multiStringData(const QStringList& texts) {
    QByteArray d;
    for (const QString& t : texts) d += stringData(t);
    d.append('\0');
    return d;
}

std::optional<Key> Key::open(Hive hive, const QString& path) {
    const auto parts = splitPath(path);
    if (!parts || hiveName(hive).isEmpty()) return std::nullopt;
    // The roots always exist, stored or not; findKey answers them without a lookup.
    if (!findKey(*readHive(hive), *parts)) return std::nullopt;
    // The path is stored rejoined from parts that splitPath accepted. The other methods rely on
    // this when they dereference splitPath(m_path) without a test.
    return Key(hive, cleanPath(*parts));
}

std::optional<Key> Key::create(Hive hive, const QString& path) {
    const auto parts = splitPath(path);
    if (!parts || !isStored(hive)) return std::nullopt;
    // A key that is already there is answered from a plain read, without entering modifyHive.
    if (findKey(*readHive(hive), *parts)) return Key(hive, cleanPath(*parts));
    bool made = modifyHive(hive, [&](KeyNode& root) {
        if (findKey(root, *parts)) return false;   // someone else made it meanwhile
        ensureKey(root, *parts);
        return true;
    });
    // False from modifyHive can mean that another process made the key first or that the write
    // failed. Looking once more tells the two apart.
    if (!made && !findKey(*readHive(hive), *parts)) return std::nullopt;
    return Key(hive, cleanPath(*parts));
}

bool Key::exists() const {
    return findKey(*readHive(m_hive), splitPath(m_path).value_or(QStringList())) != nullptr;
}

std::optional<Value> Key::value(const QString& name) const {
    // The tree is kept in a local because k and v point into it; the value is copied out before
    // the tree is released.
    const auto tree = readHive(m_hive);
    const KeyNode* k = findKey(*tree, *splitPath(m_path));
    if (!k) return std::nullopt;
    if (const Value* v = k->findValue(name)) return *v;
    return std::nullopt;
}

std::optional<QString> Key::stringValue(const QString& name) const {
    const auto v = value(name);
    if (!v || (v->type != type::String && v->type != type::ExpandString && v->type != type::Link))
        return std::nullopt;
    QByteArray d = v->data;
    // Removes one NUL at most: the bytes 61 62 00 give "ab", and data stored without a terminator
    // is returned whole.
    if (d.endsWith('\0')) d.chop(1);
    return QString::fromUtf8(d);
}

std::optional<quint32> Key::dwordValue(const QString& name) const {
    const auto v = value(name);
    // The type code does not fix the length of the data, since setValue stores the bytes it is
    // given. The size test keeps the read below within the array.
    if (!v || v->type != type::DWord || v->data.size() != 4) return std::nullopt;
    return qFromLittleEndian<quint32>(v->data.constData());
}

bool Key::setValue(const QString& name, quint32 valueType, const QByteArray& data) const {
    if (!isWritableName(name)) return false;
    const QStringList parts = *splitPath(m_path);
    return modifyHive(m_hive, [&](KeyNode& root) {
        KeyNode* k = findKey(root, parts);
        // A key deleted since this object was opened is not made again; the write reports false
        // instead.
        if (!k) return false;
        k->setValue(name, valueType, data);
        return true;
    });
}

bool Key::setString(const QString& name, const QString& text) const {
    return setValue(name, type::String, stringData(text));
}

bool Key::setDWord(const QString& name, quint32 number) const {
    return setValue(name, type::DWord, dwordData(number));
}

bool Key::deleteValue(const QString& name) const {
    const QStringList parts = *splitPath(m_path);
    return modifyHive(m_hive, [&](KeyNode& root) {
        KeyNode* k = findKey(root, parts);
        return k && k->removeValue(name);
    });
}

std::optional<QString> Key::subkeyAt(int index) const {
    const auto tree = readHive(m_hive);
    const KeyNode* k = findKey(*tree, *splitPath(m_path));
    // With three subkeys, index 2 gives the last one, while 3 and -1 give an empty result.
    if (!k || index < 0 || size_t(index) >= k->subkeys.size()) return std::nullopt;
    return k->subkeys[size_t(index)]->name;
}

std::optional<Value> Key::valueAt(int index) const {
    const auto tree = readHive(m_hive);
    const KeyNode* k = findKey(*tree, *splitPath(m_path));
    if (!k || index < 0 || size_t(index) >= k->values.size()) return std::nullopt;
    return k->values[size_t(index)];
}

// Takes all the names from one tree, so a change by another process cannot fall between two of
// them as it can in a loop over subkeyAt. A missing key gives the same empty list as a key without
// subkeys.
QStringList Key::subkeyNames() const {
    QStringList names;
    const auto tree = readHive(m_hive);
    if (const KeyNode* k = findKey(*tree, *splitPath(m_path)))
        for (const auto& s : k->subkeys) names << s->name;
    return names;
}

QList<Value> Key::values() const {
    QList<Value> list;
    const auto tree = readHive(m_hive);
    if (const KeyNode* k = findKey(*tree, *splitPath(m_path)))
        for (const auto& v : k->values) list << v;
    return list;
}

std::optional<Key> Key::openSubkey(const QString& relativePath) const {
    // The relative path is checked by itself before the join, so a malformed one is refused here.
    // An empty one reopens this key.
    if (!splitPath(relativePath)) return std::nullopt;
    return open(m_hive, joinPath(m_path, relativePath));
}

std::optional<Key> Key::createSubkey(const QString& relativePath) const {
    if (!splitPath(relativePath)) return std::nullopt;
    return create(m_hive, joinPath(m_path, relativePath));
}

bool deleteKey(Hive hive, const QString& path, DeleteMode mode) {
    const auto parts = splitPath(path);
    if (!parts || parts->isEmpty()) return false;
    return modifyHive(hive, [&](KeyNode& root) {
        // Removal goes through the parent, which owns the list of subkeys. For "Software\Corvane"
        // that is Software; for a path of one part the list is empty and findKey gives the root.
        KeyNode* parent = findKey(root, parts->mid(0, parts->size() - 1));
        KeyNode* k = parent ? parent->subkey(parts->last()) : nullptr;
        if (!k) return false;
        if (mode == DeleteMode::OnlyIfEmpty && !k->subkeys.empty()) return false;
        return parent->removeSubkey(parts->last());
    });
}

} // namespace platform::registry
