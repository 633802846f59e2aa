#pragma once
// The index editor's statement and its checks, from the editor's inputs alone.
#include <QString>
#include <QStringList>

namespace schema {

struct IndexDefinition {
    QString name;
    QString table;
    QStringList columns;   // in the order they are indexed
    bool unique = false;
    QString method;        // "btree", "hash", "gist" or "rtree"
};

// The access methods offered, the first the default: rtree is gone from newer servers, where
// gist takes its place.
QStringList IndexMethods(bool modernServer);

// The first check the definition fails, as its message; empty when it passes them all.
QString IndexRefusal(const IndexDefinition& d);

// CREATE [UNIQUE] INDEX "name" ON "table" USING method ("a", "b"): every name quoted. The
// preview is laid out on three lines (CR LF, the later ones indented by two blanks); the
// statement sent is the same on one line.
QString CreateIndexStatement(const IndexDefinition& d, bool preview = false);

} // namespace schema
