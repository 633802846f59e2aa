/*
 * Gives the tables of a source by position or by name and asks the source as late as it can.
 * loadList fetches names and kinds once, and both lookups run it first; the lookup by name only
 * finds a position and hands over to the other. Refresh drops the list and the details together,
 * since details are filed by position in that list.
 */
#include "Catalog.h"

namespace catalog {

void Catalog::setActiveConnection(Source* source) {
    m_source = source;
    Refresh();
}

void Catalog::Refresh() {
    m_listed = false;
    m_list.clear();
    m_tables.clear();
}

void Catalog::loadList() {
    if (m_listed) return;
    if (!m_source)
        throw platform::Error(platform::err::NotAllowedClosed,
                              QStringLiteral("Operation is not allowed when the object is closed."), QStringLiteral("ADOX.Catalog"));
    m_list = m_source->TableList();
    // Set only after TableList has returned, so a listing that failed is tried again at the next
    // call.
    m_listed = true;
}

int Catalog::TableCount() {
    loadList();
    return int(m_list.size());
}

const Table& Catalog::Tables(int index) {
    loadList();
    if (index < 0 || index >= int(m_list.size()))
        throw platform::Error(platform::err::ItemNotFound,
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                              QStringLiteral("ADOX.Tables"));
    auto it = m_tables.find(index);
    if (it == m_tables.end()) {
        const auto& [name, type] = m_list[size_t(index)];
        // Views and linked tables are listed by name and kind: nothing reads their insides,
        // and some drivers refuse index and key questions about them.
        Table t;
        if (type == QLatin1String("TABLE") || type == QLatin1String("SYSTEM TABLE")) t = m_source->ReadTable(name);
        t.Name = name;
        t.Type = type;
        // A map keeps its elements in place as it grows, so a reference returned earlier holds
        // until Refresh clears m_tables.
        it = m_tables.emplace(index, std::move(t)).first;
    }
    return it->second;
}

const Table& Catalog::Tables(const QString& name) {
    loadList();
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].first == name) return Tables(int(i));
    throw platform::Error(platform::err::ItemNotFound,
                          QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                          QStringLiteral("ADOX.Tables"));
}

} // namespace catalog
