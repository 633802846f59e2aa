#pragma once
// Statements run with only pg_catalog on the search path for the guard's lifetime, then the
// path the session had. Catalogue queries whose constants are untyped (the driver's own, or
// statements that create objects bound for good) then reach the built-in operators and
// functions, whatever another user created in a schema of the session's path.
#include "Ado.h"

namespace ado {

class CatalogPath {
public:
    explicit CatalogPath(Connection connection);
    CatalogPath(const CatalogPath&) = delete;
    CatalogPath& operator=(const CatalogPath&) = delete;
    ~CatalogPath();

private:
    Connection m_connection;
    QString m_saved;
    bool m_set = false;
};

} // namespace ado
