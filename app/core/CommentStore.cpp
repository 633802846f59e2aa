#include "CommentStore.h"
#include "ServerProfile.h"
#include "SqlText.h"
#include "basGlobal.h"
#include "platform/ado/Ado.h"
#include "platform/err/Err.h"
#include <QRegularExpression>
#include <QStringList>

namespace comments {

namespace {
QString num(qint64 oid) { return QString::number(oid); }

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
    if (!BuiltIn(oid)) return QStringLiteral("SELECT description FROM corvane_desc WHERE objoid = ") + num(oid);
    if (!basGlobal::gServerProfile.modern())
        return QStringLiteral("SELECT description FROM pg_description WHERE objoid = ") + num(oid);
    // Column comments share the object's identifier (objsubid > 0); databases' are shared.
    return QStringLiteral("SELECT description FROM pg_description WHERE objoid = ") + num(oid) +
           QStringLiteral(" AND objsubid = 0 UNION ALL SELECT description FROM pg_shdescription WHERE objoid = ") +
           num(oid);
}

QString CommentTarget(ado::Connection& c, qint64 oid) {
    const QString n = num(oid);
    QStringList probes;
    for (const char* cat : kCatalogues)
        probes << QStringLiteral("SELECT '%1'::regclass AS classid FROM %1 WHERE oid = %2").arg(QLatin1String(cat), n);
    probes << QStringLiteral("SELECT 'pg_authid'::regclass AS classid FROM pg_roles WHERE oid = %1").arg(n);
    const QString sql =
        QStringLiteral("SELECT x.type, x.identity, (SELECT quote_ident(k.conname) || ' ON DOMAIN ' || "
                       "k.contypid::regtype::text FROM pg_constraint k WHERE k.oid = %1 AND k.contypid <> 0) AS on_domain "
                       "FROM (%2) o, pg_identify_object(o.classid, %1, 0) x LIMIT 1")
            .arg(n, probes.join(QStringLiteral(" UNION ALL ")));
    ado::Recordset rs;
    rs.Open(sql, c);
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

QString SaveStatement(ado::Connection& c, qint64 oid, const QString& text, bool exists) {
    const QString literal = basMisc::EscapeString(text);
    if (BuiltIn(oid) && basGlobal::gServerProfile.modern())
        // pg_description is not writable here, even by superusers
        return QStringLiteral("COMMENT ON ") + CommentTarget(c, oid) + QStringLiteral(" IS '") + literal + QLatin1Char('\'');
    const QString table = BuiltIn(oid) ? QStringLiteral("pg_description") : QStringLiteral("corvane_desc");
    if (exists)
        return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET description = '") + literal +
               QStringLiteral("' WHERE objoid = ") + num(oid);
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (objoid, description) VALUES (") + num(oid) +
           QStringLiteral(", '") + literal + QStringLiteral("')");
}

} // namespace comments
