#pragma once
// The property store a host window keeps for one control: named values in the order they
// were written. A value equal to its default is left out, and reading a name the store does
// not hold gives the default, so a store with no entries restores a new control.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class PropertyBag {
public:
    PropertyBag() = default;

    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    bool contains(const QString& name) const;
    // Names in the order they were written, for hosts that serialise the store.
    QStringList names() const;
    const QList<QPair<QString, QVariant>>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    QList<QPair<QString, QVariant>> m_entries;
};
