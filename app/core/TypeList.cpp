#include "TypeList.h"
#include "Statements.h"
#include "basGlobal.h"

namespace basMisc {

QString TypeListQuery() {
    if (!basGlobal::gServerProfile.modern())
        return QStringLiteral("SELECT typname FROM pg_type WHERE typrelid = 0 ORDER BY typname");
    // Bound to the catalogue's own relations and functions, so no object planted in a schema
    // of the search path takes part; one row per name the search path reaches.
    return QStringLiteral(
        "SELECT t.typname FROM pg_catalog.pg_type t WHERE t.typrelid = 0::pg_catalog.oid "
        "AND t.typtype <> 'p'::pg_catalog.\"char\" "
        "AND pg_catalog.pg_type_is_visible(t.oid) ORDER BY t.typname");
}

QStringList TypeNames() {
    QStringList names;
    ado::Recordset rs = OpenLogged(TypeListQuery());
    while (!rs.EOF_()) {
        const QString name = rs.Fields(0).Text();
        if (!name.startsWith(QLatin1Char('_'))) names << name;
        rs.MoveNext();
    }
    rs.Close();
    return names;
}

} // namespace basMisc
