/*
 * Implements lookup, editing and copying of the key tree, plus the path handling on top of it.
 * Paths are split into components first, then walked one level at a time from the root. Each node
 * owns its subkeys, and the raw pointers handed out are borrowed from it.
 */
#include "HiveTree.h"

namespace platform::registry::detail {

namespace {
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}

KeyNode* KeyNode::subkey(const QString& n) const {
    for (const auto& k : subkeys)
        if (same(k->name, n)) return k.get();
    return nullptr;
}

// The pointer goes into the values vector, so adding or removing a value may invalidate it.
// Pointers to subkeys survive additions, since each node is allocated separately.
Value* KeyNode::findValue(const QString& n) {
    for (auto& v : values)
        if (same(v.name, n)) return &v;
    return nullptr;
}

const Value* KeyNode::findValue(const QString& n) const {
    return const_cast<KeyNode*>(this)->findValue(n);
}

KeyNode* KeyNode::ensureSubkey(const QString& n) {
    if (KeyNode* k = subkey(n)) return k;
    auto k = std::make_unique<KeyNode>();
    k->name = n;
    subkeys.push_back(std::move(k));
    return subkeys.back().get();
}

// An existing value keeps its position and the spelling of its first name; only type and data
// change.
void KeyNode::setValue(const QString& n, quint32 type, const QByteArray& data) {
    if (Value* v = findValue(n)) {
        v->type = type;
        v->data = data;
        return;
    }
    values.push_back(Value{n, type, data});
}

bool KeyNode::removeValue(const QString& n) {
    for (auto it = values.begin(); it != values.end(); ++it)
        if (same(it->name, n)) { values.erase(it); return true; }
    return false;
}

bool KeyNode::removeSubkey(const QString& n) {
    for (auto it = subkeys.begin(); it != subkeys.end(); ++it)
        if (same((*it)->name, n)) { subkeys.erase(it); return true; }
    return false;
}

// Copies the whole subtree, sharing no nodes, so the copy can be edited while others still read
// the original.
std::unique_ptr<KeyNode> KeyNode::clone() const {
    auto c = std::make_unique<KeyNode>();
    c->name = name;
    c->values = values;
    for (const auto& k : subkeys) c->subkeys.push_back(k->clone());
    return c;
}

// Strips at most one backslash from each end. "\A\B\" gives {A, B}, "\" gives an empty list, which
// means the root, and "A\\B" with two backslashes in the middle is malformed.
std::optional<QStringList> splitPath(const QString& path) {
    QString p = path;
    if (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
    if (p.endsWith(QLatin1Char('\\'))) p.chop(1);
    if (p.isEmpty()) return QStringList();
    if (p.contains(QLatin1Char('\n')) || p.contains(QLatin1Char('\r')) || p.contains(QChar(0)))
        return std::nullopt;
    const QStringList parts = p.split(QLatin1Char('\\'));
    for (const QString& s : parts)
        if (s.isEmpty()) return std::nullopt;
    return parts;
}

const KeyNode* findKey(const KeyNode& root, const QStringList& path) {
    const KeyNode* k = &root;
    for (const QString& s : path) {
        k = k->subkey(s);
        if (!k) return nullptr;
    }
    return k;
}

KeyNode* findKey(KeyNode& root, const QStringList& path) {
    return const_cast<KeyNode*>(findKey(const_cast<const KeyNode&>(root), path));
}

// Creates the missing levels on the way down; an empty path returns the root itself.
KeyNode* ensureKey(KeyNode& root, const QStringList& path) {
    KeyNode* k = &root;
    for (const QString& s : path) k = k->ensureSubkey(s);
    return k;
}

} // namespace platform::registry::detail
