#include "SubstitutionMap.h"

namespace Plainor {

bool SubstitutionMap::add(const QString& search, const QString& replace) {
    if (search.isEmpty() || replace.isEmpty() || contains(search)) return false;
    m_entries.emplace_back(search, replace);
    return true;
}

void SubstitutionMap::removeAt(int index) {
    if (index >= 0 && index < int(m_entries.size())) m_entries.erase(m_entries.begin() + index);
}

bool SubstitutionMap::contains(const QString& search) const {
    for (const auto& e : m_entries)
        if (e.first == search) return true;
    return false;
}

QString SubstitutionMap::apply(QString text) const {
    for (const auto& [search, replace] : m_entries)
        if (text.contains(search)) text.replace(search, replace, Qt::CaseSensitive);
    return text;
}

} // namespace Plainor
