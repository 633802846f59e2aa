#include "HelperSet.h"
#include "HelperSetText.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include <QRegularExpression>

namespace basSQL {

namespace {
// The set's own names in a statement, written in the set's schema: "public".corvane_desc.
QString qualified(QString sql, const QString& schema) {
    if (schema.isEmpty()) return sql;
    static const QRegularExpression own(QStringLiteral("(?<![\\w.\"'])(corvane_\\w+)"));
    sql.replace(own, basMisc::QuoteIdent(schema) + QStringLiteral(".\\1"));
    // a function's body is planned on each call with the caller's path: give it its own
    if (sql.startsWith(QLatin1String("CREATE FUNCTION"))) sql += QStringLiteral(" SET search_path = pg_catalog");
    return sql;
}

struct Texts {
    const HelperText* entries;
    int count;
    QString lastOid;
    QString schema;
    QStringList of(const char* name) const {
        QStringList out;
        for (int i = 0; i < count; ++i)
            if (qstrcmp(entries[i].name, name) == 0)
                out << qualified(QString::fromLatin1(entries[i].sql).replace(QLatin1String("@LAST_SYSTEM_OID@"), lastOid),
                                 schema);
        return out;
    }
};

// Tables are granted the data privileges their users need and views SELECT alone: a view that
// runs with its owner's rights must not be writable, and TRIGGER or RULE on a table would let
// any user run code in the next superuser session that writes it. The parameters decide what
// a superuser's session does with the set, so only superusers change them.
QString tableGrant(const QString& name) {
    if (name.endsWith(QLatin1String("corvane_param"))) return QStringLiteral("GRANT SELECT ON ") + name + QStringLiteral(" TO public");
    // every session's schema changes are added to the log; only superusers read, rewrite or
    // clear it (it holds password verifiers)
    if (name.endsWith(QLatin1String("corvane_rev_log"))) return QStringLiteral("GRANT INSERT ON ") + name + QStringLiteral(" TO public");
    return QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ") + name + QStringLiteral(" TO public");
}

// Other roles add rows naming only the version and the statement: the user and the time are
// the server's (the session user, now()), so a row cannot claim another user's name.
QStringList revLogRights(const QString& log) {
    return {QStringLiteral("ALTER TABLE ") + log + QStringLiteral(" ALTER COLUMN username SET DEFAULT SESSION_USER"),
            QStringLiteral("REVOKE ALL ON ") + log + QStringLiteral(" FROM public"),
            QStringLiteral("GRANT INSERT (version, query) ON ") + log + QStringLiteral(" TO public")};
}

// Who may set a comment is who may COMMENT ON the object: its owner, a member of the owning
// role, or a superuser; an identifier that names no object is a superuser's alone. The keys
// of columns stand for their table. One row per object.
const char* const kDescGuardBody = R"SQL($body$
DECLARE
  k pg_catalog.int8;
  o pg_catalog.oid;
BEGIN
  FOREACH k IN ARRAY ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.objoid END, CASE WHEN TG_OP <> 'DELETE' THEN NEW.objoid END] LOOP
    CONTINUE WHEN k IS NULL;
    o := NULL;
    IF k >= 4294967296 THEN
      SELECT c.relowner INTO o FROM pg_catalog.pg_class c WHERE c.oid = ((k - 4294967296) / 2048)::pg_catalog.oid;
    ELSIF k > 0 THEN
      SELECT x.owner INTO o FROM (
        SELECT relowner AS owner FROM pg_catalog.pg_class WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT proowner FROM pg_catalog.pg_proc WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT typowner FROM pg_catalog.pg_type WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT nspowner FROM pg_catalog.pg_namespace WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT lanowner FROM pg_catalog.pg_language WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT datdba FROM pg_catalog.pg_database WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT c.relowner FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid WHERE t.oid = k::pg_catalog.oid
        UNION ALL SELECT c.relowner FROM pg_catalog.pg_rewrite r JOIN pg_catalog.pg_class c ON c.oid = r.ev_class WHERE r.oid = k::pg_catalog.oid
        UNION ALL SELECT COALESCE(c.relowner, y.typowner) FROM pg_catalog.pg_constraint n LEFT JOIN pg_catalog.pg_class c ON c.oid = n.conrelid
          LEFT JOIN pg_catalog.pg_type y ON y.oid = n.contypid WHERE n.oid = k::pg_catalog.oid
        UNION ALL SELECT oprowner FROM pg_catalog.pg_operator WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT spcowner FROM pg_catalog.pg_tablespace WHERE oid = k::pg_catalog.oid
        UNION ALL SELECT extowner FROM pg_catalog.pg_extension WHERE oid = k::pg_catalog.oid
      ) x LIMIT 1;
    END IF;
    IF o IS NULL THEN
      IF NOT COALESCE((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = CURRENT_USER), false) THEN
        RAISE EXCEPTION 'permission denied to set the comment of %: only a superuser may', k USING ERRCODE = '42501';
      END IF;
    ELSIF NOT pg_catalog.pg_has_role(CURRENT_USER, o, 'USAGE') THEN
      RAISE EXCEPTION 'permission denied to set the comment of %: must be owner of the object', k USING ERRCODE = '42501';
    END IF;
  END LOOP;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END
$body$)SQL";

QStringList descGuard(const QString& desc, const QString& schema) {
    const QString guard = basMisc::QuoteIdent(schema) + QStringLiteral(".corvane_desc_guard()");
    return {
        // sets made before kept every row given: the first of an object's rows stays
        QStringLiteral("DELETE FROM ") + desc + QStringLiteral(" d USING ") + desc +
            QStringLiteral(" e WHERE d.objoid OPERATOR(pg_catalog.=) e.objoid AND d.ctid OPERATOR(pg_catalog.>) e.ctid"),
        QStringLiteral("ALTER TABLE ") + desc + QStringLiteral(" DROP CONSTRAINT IF EXISTS corvane_desc_one"),
        QStringLiteral("ALTER TABLE ") + desc + QStringLiteral(" ADD CONSTRAINT corvane_desc_one UNIQUE (objoid)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION ") + guard + QStringLiteral(" RETURNS trigger AS ") +
            QString::fromLatin1(kDescGuardBody).simplified() + QStringLiteral(" LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp"),
        QStringLiteral("DROP TRIGGER IF EXISTS corvane_desc_guard ON ") + desc,
        QStringLiteral("CREATE TRIGGER corvane_desc_guard BEFORE INSERT OR UPDATE OR DELETE ON ") + desc +
            QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + guard,
    };
}
QString viewGrant(const QString& name) { return QStringLiteral("GRANT SELECT ON ") + name + QStringLiteral(" TO public"); }

const char* const viewOrder[] = {"databases", "checks", "functions", "groups", "indexes", "languages",
                                 "sequences", "tables",    "users",     "triggers", "views"};

struct FunctionEntry { const char* name; const char* status; const char* legacyArgs; const char* modernArgs; };
const FunctionEntry functionOrder[] = {
    {"corvane_get_desc", "Creating Corvane Description Lookup Function...", "oid", "int8"},
    {"corvane_get_pgdesc", "Creating PostgreSQL Description Lookup Function...", "oid", "oid"},
    {"corvane_get_col_def", "Creating Corvane Column Default Lookup Function...", "oid, int4", "oid, int4"},
    {"corvane_get_handler", "Creating Corvane Language Handler Lookup Function...", "oid", "oid"},
    {"corvane_get_type", "Creating Corvane Type Lookup Function...", "oid", "oid"},
    {"corvane_get_rows", "Creating Corvane Row Count Lookup Function...", "oid", "oid"},
    {"corvane_get_sequence", "Creating Corvane Sequence Lookup Function...", "oid", "oid"},
};
} // namespace

QString ViewTitle(const QString& viewName) {
    QString w = viewName.mid(int(qstrlen("corvane_")));
    if (!w.isEmpty()) w[0] = w[0].toUpper();
    return w;
}

QStringList HelperSet::tableNames() const {
    return {desc.name, param.name, revLog.name, seqCache.name, tableCache.name};
}
QStringList HelperSet::functionNames() const {
    QStringList out;
    for (const auto& f : functions) out << f.name;
    return out;
}
QStringList HelperSet::viewNames() const {
    QStringList out;
    for (const auto& v : views) out << v.name;
    return out;
}

HelperSet helperSet(const ServerProfile& profile, const QString& setSchema) {
    const bool modern = profile.modern();
    const QString schema = modern ? setSchema : QString();
    const Texts t{modern ? modernText : legacyText, modern ? modernTextCount : legacyTextCount,
                  QString::number(profile.lastSystemOid), schema};
    auto own = [&](const QString& sql) { return qualified(sql, schema); };
    HelperSet s;
    auto table = [&](const char* name, const char* status, QStringList extra = {}) {
        HelperObject o;
        o.name = QString::fromLatin1(name);
        o.kind = basMisc::okTable;
        o.status = QString::fromLatin1(status);
        o.statements = t.of(name) + extra;
        o.statements << own(tableGrant(o.name));
        return o;
    };
    s.rowInserts = t.of("row1") + t.of("row2") + t.of("row3");
    if (modern && !schema.isEmpty()) {
        s.revLogRights = revLogRights(own(QStringLiteral("corvane_rev_log")));
        s.descGuard = descGuard(own(QStringLiteral("corvane_desc")), schema);
        s.descGuardQuery = QStringLiteral("SELECT t.oid FROM pg_catalog.pg_trigger t WHERE t.tgrelid OPERATOR(pg_catalog.=) ") +
                           basMisc::QuoteLiteral(own(QStringLiteral("corvane_desc"))) +
                           QStringLiteral("::pg_catalog.regclass AND t.tgname OPERATOR(pg_catalog.=) 'corvane_desc_guard'::pg_catalog.name "
                                          "AND t.tgenabled OPERATOR(pg_catalog.=) 'O'::pg_catalog.\"char\"");
    }
    s.desc = table("corvane_desc", "Creating Corvane Descriptions Table...", s.descGuard);
    s.param = table("corvane_param", "Creating Corvane Parameter Table...", {s.rowInserts.value(0)});
    s.revLog = table("corvane_rev_log", "Creating Corvane Revision Log Table...");
    if (!s.revLogRights.isEmpty()) {
        s.revLog.statements.removeLast();   // the table-wide grant: these rights take its place
        s.revLog.statements << s.revLogRights;
    }
    s.seqCache = table("corvane_seq_cache", "Creating Corvane Sequence Cache Table...");
    s.tableCache = table("corvane_table_cache", "Creating Corvane Table Cache Table...");
    for (const auto& f : functionOrder) {
        HelperObject o;
        o.name = QString::fromLatin1(f.name);
        o.kind = basMisc::okFunction;
        o.status = QString::fromLatin1(f.status);
        o.statements = t.of(f.name);
        s.functions << o;
    }
    for (const char* w : viewOrder) {
        HelperObject o;
        o.name = QStringLiteral("corvane_") + QLatin1String(w);
        o.kind = basMisc::okView;
        o.status = QStringLiteral("Creating Corvane ") + ViewTitle(o.name) + QStringLiteral(" View...");
        o.statements = t.of(o.name.toLatin1().constData());
        o.statements << own(viewGrant(o.name));
        s.views << o;
    }
    s.versionUpdate = own(QStringLiteral("UPDATE corvane_param SET param_value = '") + QString::number(HelperVersion) +
                          QStringLiteral("' WHERE param_id = 1"));

    // The drop: never corvane_param or corvane_rev_log, and corvane_groups and corvane_users
    // are not in the list of tables that bear a view's name.
    QList<QPair<QString, bool>> dataTables, caches, functions, views, viewTables;
    for (const char* n : {"corvane_desc", "corvane_sys", "corvane_log"})
        dataTables << qMakePair(own(QStringLiteral("DROP TABLE ") + QLatin1String(n)), true);
    if (!s.descGuard.isEmpty())
        dataTables.insert(1, qMakePair(QStringLiteral("DROP FUNCTION ") + basMisc::QuoteIdent(schema) +
                                           QStringLiteral(".corvane_desc_guard()"), true));
    for (const char* n : {"corvane_seq_cache", "corvane_table_cache"})
        caches << qMakePair(own(QStringLiteral("DROP TABLE ") + QLatin1String(n)), false);
    for (const auto& f : functionOrder)
        functions << qMakePair(own(QStringLiteral("DROP FUNCTION ") + QLatin1String(f.name) + QLatin1Char('(') +
                                   QLatin1String(modern ? f.modernArgs : f.legacyArgs) + QLatin1Char(')')),
                               false);
    for (const char* w : {"checks", "databases", "functions", "groups", "indexes", "languages", "sequences", "tables",
                          "triggers", "users", "views"})
        views << qMakePair(own(QStringLiteral("DROP VIEW corvane_") + QLatin1String(w)), false);
    for (const char* w : {"checks", "databases", "functions", "indexes", "languages", "sequences", "tables", "triggers", "views"})
        viewTables << qMakePair(own(QStringLiteral("DROP TABLE corvane_") + QLatin1String(w)), false);
    // Servers after 7.x enforce dependencies (views on functions, functions on the caches'
    // row types), so there the dependants go first.
    if (modern) s.drop = views + functions + caches + dataTables + viewTables;
    else s.drop = dataTables + caches + functions + views + viewTables;
    return s;
}

} // namespace basSQL
