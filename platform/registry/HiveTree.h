#pragma once
// The in-memory form of one hive: a tree of keys, each with its values and subkeys in the
// order they were first created. Lookups ignore case; names keep their spelling.
#include "Registry.h"
#include <memory>
#include <vector>

namespace platform::registry::detail {

struct KeyNode {
    QString name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<KeyNode>> subkeys;

    KeyNode* subkey(const QString& name) const;
    Value* findValue(const QString& name);
    const Value* findValue(const QString& name) const;
    // The subkey, appended at the end when new.
    KeyNode* ensureSubkey(const QString& name);
    // The value, replaced in place or appended.
    void setValue(const QString& name, quint32 type, const QByteArray& data);
    bool removeValue(const QString& name);
    bool removeSubkey(const QString& name);
    std::unique_ptr<KeyNode> clone() const;
};

// "Software\\Corvane" -> {"Software", "Corvane"}; a leading or trailing backslash is
// tolerated, an empty component in between or a line break makes the path malformed.
std::optional<QStringList> splitPath(const QString& path);

const KeyNode* findKey(const KeyNode& root, const QStringList& path);
KeyNode* findKey(KeyNode& root, const QStringList& path);
KeyNode* ensureKey(KeyNode& root, const QStringList& path);

} // namespace platform::registry::detail
