// The host window's property store for one control.
#include "PropertyBag.h"
#include <QStringList>

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    // The first match is the only one, since WriteProperty removes an entry of the same name, in
    // any case, before adding.
    for (const auto& e : m_entries)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) return e.second;
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0) { m_entries.removeAt(i); break; }
    // The old entry is already gone here, so writing the default also erases an earlier value.
    // Without a valid default the value is always stored. A rewritten name moves to the end.
    if (defaultValue.isValid() && value == defaultValue) return;
    m_entries.append({name, value});
}

bool PropertyBag::contains(const QString& name) const {
    for (const auto& e : m_entries)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList PropertyBag::names() const {
    QStringList out;
    for (const auto& e : m_entries) out << e.first;
    return out;
}
