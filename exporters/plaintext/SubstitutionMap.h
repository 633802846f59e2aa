#pragma once
// The substitution map: ordered (search, replacement) entries, search texts unique, applied
// to every value in order, each entry to what the one before left.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace Plainor {

class SubstitutionMap {
public:
    using Entry = std::pair<QString, QString>;  // search text, replacement

    // False (and nothing added) when the search text is already in the map or either text is empty.
    bool add(const QString& search, const QString& replace);
    void removeAt(int index);
    bool contains(const QString& search) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }

    // Every occurrence, compared exactly, left to right without overlaps. The work is done on
    // UTF-8 bytes, where a whole character's bytes match only at that character.
    void applyUtf8(QByteArray& text) const;
    QString apply(const QString& text) const;

private:
    std::vector<Entry> m_entries;
    std::vector<std::pair<QByteArray, QByteArray>> m_utf8;
};

} // namespace Plainor
