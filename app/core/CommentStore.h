#pragma once
// Where an object's comment lives and the statements that read and store it. User objects
// (identifiers above LAST_SYSTEM_OID, columns under their column key) keep their comments in
// corvane_desc; built-in objects in the server's catalogue, which modern servers only let
// COMMENT ON write.
#include <QString>
#include <QtGlobal>

namespace ado { class Connection; }

namespace comments {

// A column has no identifier of its own on modern servers: it is keyed by its table and number.
qint64 ColumnKey(quint32 tableOid, int columnNumber);

// True when the comment lives in the server's catalogue rather than in corvane_desc.
bool BuiltIn(qint64 oid);

// The query giving the object's comment as `description` (no row when it has none).
QString ReadQuery(qint64 oid);

// The statement that stores `text` as the object's comment; `exists` says a row was read.
// For a built-in object on a modern server the object's name is asked of the server, and an
// identifier that names nothing raises an error.
QString SaveStatement(qint64 oid, const QString& text, bool exists);

// COMMENT ON <target> for a built-in object of a modern server, e.g. "FUNCTION pg_catalog.lower(pg_catalog.text)".
QString CommentTarget(qint64 oid);

} // namespace comments
