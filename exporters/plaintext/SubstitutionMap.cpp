/*
 * Keeps the entries twice, as QString for listing and saving and as UTF-8 for applying, and
 * changes both vectors together so that one index means the same entry in each.
 */
#include "SubstitutionMap.h"

namespace Plainor {

bool SubstitutionMap::add(const QString& search, const QString& replace) {
    if (search.isEmpty() || replace.isEmpty() || contains(search)) return false;
    m_entries.emplace_back(search, replace);
    m_utf8.emplace_back(search.toUtf8(), replace.toUtf8());
    return true;
}

void SubstitutionMap::removeAt(int index) {
    if (index < 0 || index >= int(m_entries.size())) return;
    m_entries.erase(m_entries.begin() + index);
    m_utf8.erase(m_utf8.begin() + index);
}

bool SubstitutionMap::contains(const QString& search) const {
    for (const auto& e : m_entries)
        if (e.first == search) return true;
    return false;
}

void SubstitutionMap::applyUtf8(QByteArray& text) const {
    // Order counts: with a to b followed by b to c, the value a ends as c.
    for (const auto& [search, replace] : m_utf8)
        if (text.contains(search)) text.replace(search, replace);
}

QString SubstitutionMap::apply(const QString& text) const {
    QByteArray bytes = text.toUtf8();
    applyUtf8(bytes);
    return QString::fromUtf8(bytes);
}

} // namespace Plainor
