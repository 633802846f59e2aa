#include "CommentStore.h"
#include "ServerProfile.h"
#include "SqlText.h"
#include "Statements.h"
#include "basGlobal.h"
#include "platform/ado/Ado.h"
#include "platform/err/Err.h"
#include <QRegularExpression>
#include <QStringList>

namespace comments {

namespace {
QString num(qint64 oid) { return QString::number(oid); }
// Constants typed, so that the comparison binds to the built-in operator whatever operator
// on (oid, integer) another user created.
QString oidConst(qint64 oid) {
    return basGlobal::gServerProfile.modern() ? num(oid) + QStringLiteral("::pg_catalog.oid") : num(oid);
}
QString keyConst(qint64 key) {
    return basGlobal::gServerProfile.modern() ? num(key) + QStringLiteral("::pg_catalog.int8") : num(key);
}

// Catalogues whose rows can carry a comment, probed for the identifier. Roles are looked up in
// pg_roles because pg_authid is readable by superusers alone.
const char* const kCatalogues[] = {
    "pg_class", "pg_proc", "pg_type", "pg_namespace", "pg_language", "pg_database", "pg_trigger",
    "pg_constraint", "pg_operator", "pg_opclass", "pg_opfamily", "pg_am", "pg_cast", "pg_collation",
    "pg_conversion", "pg_rewrite", "pg_tablespace", "pg_extension", "pg_ts_config", "pg_ts_dict",
    "pg_ts_parser", "pg_ts_template",
};
} // namespace

qint64 ColumnKey(quint32 tableOid, int columnNumber) {
    return Q_INT64_C(4294967296) + qint64(tableOid) * 2048 + (columnNumber + 16);
}

bool BuiltIn(qint64 oid) { return oid <= qint64(LAST_SYSTEM_OID()); }

QString ReadQuery(qint64 oid) {
    if (!BuiltIn(oid)) return QStringLiteral("SELECT description FROM corvane_desc WHERE objoid = ") + keyConst(oid);
    if (!basGlobal::gServerProfile.modern())
        return QStringLiteral("SELECT description FROM pg_description WHERE objoid = ") + num(oid);
    // Column comments share the object's identifier (objsubid > 0); databases' are shared.
    return QStringLiteral("SELECT description FROM pg_catalog.pg_description WHERE objoid = ") + oidConst(oid) +
           QStringLiteral(" AND objsubid = 0 UNION ALL SELECT description FROM pg_catalog.pg_shdescription WHERE objoid = ") +
           oidConst(oid);
}

QString CommentTarget(qint64 oid) {
    const QString n = num(oid);
    const QString typed = oidConst(oid);
    QStringList probes;
    for (const char* cat : kCatalogues)
        probes << QStringLiteral("SELECT 'pg_catalog.%1'::pg_catalog.regclass AS classid FROM pg_catalog.%1 WHERE oid = %2")
                      .arg(QLatin1String(cat), typed);
    probes << QStringLiteral("SELECT 'pg_catalog.pg_authid'::pg_catalog.regclass AS classid FROM pg_catalog.pg_roles WHERE oid = %1")
                  .arg(typed);
    const QString sql =
        QStringLiteral("SELECT x.type, x.identity, (SELECT pg_catalog.quote_ident(k.conname) || ' ON DOMAIN ' || "
                       "k.contypid::pg_catalog.regtype::pg_catalog.text FROM pg_catalog.pg_constraint k WHERE k.oid = %1 "
                       "AND k.contypid <> 0::pg_catalog.oid) AS on_domain "
                       "FROM (%2) o, pg_catalog.pg_identify_object(o.classid, %1, 0) x LIMIT 1")
            .arg(typed, probes.join(QStringLiteral(" UNION ALL ")));
    ado::Recordset rs = basMisc::OpenLogged(sql);
    if (!rs.IsOpen() || rs.EOF_())
        throw platform::Error(platform::err::ItemNotFound,
                              QStringLiteral("No object has the identifier %1.").arg(n), QStringLiteral("Comments"));
    const QString type = rs.Fields(0).Text();
    const QString identity = rs.Fields(1).Text();
    const QString onDomain = rs.Fields(2).Text();
    rs.Close();
    // The server's identity text is already quoted; the kind becomes the COMMENT ON keyword.
    static const QRegularExpression kind(QStringLiteral("^[a-z ]+$"));
    if (!kind.match(type).hasMatch() || identity.isEmpty())
        throw platform::Error(platform::err::NotSupported,
                              QStringLiteral("The object %1 (%2) cannot carry a comment.").arg(n, type), QStringLiteral("Comments"));
    if (type == QLatin1String("table constraint")) return QStringLiteral("CONSTRAINT ") + identity;
    if (type == QLatin1String("domain constraint")) return QStringLiteral("CONSTRAINT ") + onDomain;
    if (type == QLatin1String("composite type")) return QStringLiteral("TYPE ") + identity;
    if (type == QLatin1String("toast table")) return QStringLiteral("TABLE ") + identity;
    return type.toUpper() + QLatin1Char(' ') + identity;
}

QString SaveStatement(qint64 oid, const QString& text, bool exists) {
    const QString literal = basMisc::QuoteLiteral(text);
    // pg_description is not writable on newer servers, even by superusers: those that name any
    // object from its identifier alone take COMMENT ON; older ones keep writing the catalogue.
    if (BuiltIn(oid) && basGlobal::gServerProfile.hasIdentifyObject())
        return QStringLiteral("COMMENT ON ") + CommentTarget(oid) + QStringLiteral(" IS ") + literal;
    const bool builtIn = BuiltIn(oid);
    const QString table = builtIn ? QStringLiteral("pg_description") : QStringLiteral("corvane_desc");
    const QString key = builtIn ? oidConst(oid) : keyConst(oid);
    if (exists)
        return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET description = ") + literal +
               QStringLiteral(" WHERE objoid = ") + key;
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (objoid, description) VALUES (") + key +
           QStringLiteral(", ") + literal + QStringLiteral(")");
}

} // namespace comments
