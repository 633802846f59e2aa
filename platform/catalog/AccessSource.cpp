// Access files through libmdb: the table list from the file's catalogue, columns and indexes
// from the table definitions, keys from the primary-key index and the relationships table,
// rows decoded from the cracked row so that Null, empty text and raw bytes stay apart.
#include "CLocale.h"
#include "Catalog.h"
#include "TypeCodes.h"
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <cmath>
#include <glib.h>
#include <mdbtools.h>

namespace catalog {
namespace {

using detail::CNumericScope;

const QString kSource = QStringLiteral("Corvane.Catalog");

[[noreturn]] void fail(const QString& text) { throw platform::Error(platform::err::ProviderError, text, kSource); }

MdbColumn* columnAt(MdbTableDef* t, unsigned i) { return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i)); }

// The table of that name (forms and reports may share it).
MdbCatalogEntry* tableEntry(MdbHandle* mdb, const QString& name) {
    const QByteArray n = name.toUtf8();
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // The name must match byte for byte, case included. Queries and linked tables have other
        // object types, so they give nullptr here; each caller decides whether that is an error.
        if (e->object_type == MDB_TABLE && n == e->object_name) return e;
    }
    return nullptr;
}

// A table definition with its columns and indexes, freed when it goes.
struct TableDef {
    MdbTableDef* t = nullptr;
    TableDef(MdbHandle* mdb, const QString& name) {
        MdbCatalogEntry* e = tableEntry(mdb, name);
        if (!e) fail(QStringLiteral("The table '%1' is not in the source.").arg(name));
        t = mdb_read_table(e);
        if (!t) fail(QStringLiteral("The table '%1' cannot be read.").arg(name));
        // Columns come first: the index definitions follow them in the file, and the library finds
        // them from where reading the columns stopped.
        mdb_read_columns(t);
        mdb_read_indices(t);
    }
    ~TableDef() {
        if (t) mdb_free_tabledef(t);
    }
    // The definition has one owner; a copy would free it a second time.
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;
};

// Currency: a 64-bit count of ten-thousandths.
QString moneyText(const unsigned char* p) {
    qint64 v = 0;
    // The bytes are stored lowest first, so the loop starts at the highest and shifts the rest in
    // below it.
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    const bool neg = v < 0;
    // Negating the smallest 64-bit value directly would overflow, so one is added before negating
    // and again afterwards as unsigned. A count of -12345 gives 12345 here and prints as -1.2345;
    // the remainder is padded to four digits, so 5 prints as 0.0005.
    const quint64 a = neg ? quint64(-(v + 1)) + 1 : quint64(v);
    return QStringLiteral("%1%2.%3").arg(neg ? QStringLiteral("-") : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// Reads one table forward, a row at a time. The constructor binds buffers that the library fills
// during mdb_fetch_row; Next then combines them with the raw row and leaves the decoded values in
// m_values, where Value finds them until the following Next. Before the first Next every value is
// a null QVariant.
class AccessRows : public Rows {
public:
    // A handle of its own, so that reading the catalogue meanwhile does not move its pages.
    AccessRows(MdbHandle* mdb, const QString& name) : m_mdb(clone(mdb)), m_def(m_mdb, name) {
        MdbTableDef* t = m_def.t;
        // Both vectors get their full size before any binding, because the library keeps the
        // addresses of the buffers and of the m_lens elements. Growing m_lens later would leave it
        // writing to freed memory.
        m_bound.resize(t->num_cols);
        m_lens.resize(t->num_cols);
        for (unsigned i = 0; i < t->num_cols; ++i) {
            MdbColumn* c = columnAt(t, i);
            m_types.push_back(detail::accessType(c->col_type, c->col_size).ado);
            m_names.push_back(QString::fromUtf8(c->name));
            // Text is decoded (and uncompressed) by the library; OLE fields need their
            // bound header to be followed. The rest is read from the row itself.
            if (c->col_type == MDB_TEXT || c->col_type == MDB_MEMO || c->col_type == MDB_OLE || c->col_type == MDB_REPID ||
                c->col_type == MDB_NUMERIC || c->col_type == MDB_COMPLEX) {
                // Not zeroed: only the pages a value fills are ever touched.
                m_bound[i].reset(new char[m_mdb->bind_size]);
                m_bound[i][0] = 0;
                // The library counts bound columns from 1, while the vectors here count from 0.
                mdb_bind_column(t, int(i) + 1, m_bound[i].get(), &m_lens[i]);
            }
        }
        m_values.resize(t->num_cols);
        mdb_rewind_table(t);
    }

    ~AccessRows() override {
        // Members are destroyed only after this body, which would free the definition after its
        // handle is closed. It is freed here first, and the pointer is cleared so that ~TableDef
        // does not free it again.
        if (m_def.t) mdb_free_tabledef(m_def.t);
        m_def.t = nullptr;
        mdb_close(m_mdb);
    }
    AccessRows(const AccessRows&) = delete;
    AccessRows& operator=(const AccessRows&) = delete;

    int FieldCount() const override { return int(m_names.size()); }
    QString FieldName(int i) const override { return m_names.at(size_t(i)); }
    int FieldType(int i) const override { return m_types.at(size_t(i)); }
    QVariant Value(int i) const override { return m_values.at(size_t(i)); }

    bool Next() override {
        CNumericScope numbers;
        MdbTableDef* t = m_def.t;
        // At the end of the table m_values is left alone, so Value still gives the last row.
        if (!mdb_fetch_row(t)) return false;
        // The row just read, cracked again for what the bound texts cannot tell: Null
        // against empty, and the raw bytes of numbers, dates and binaries.
        int start = 0;
        size_t len = 0;
        // The fetch has already moved cur_row past the row it delivered, hence the minus one.
        if (mdb_find_row(m_mdb, int(t->cur_row) - 1, &start, &len) != 0) fail(QStringLiteral("A row of '%1' cannot be read.").arg(QString::fromUtf8(t->name)));
        std::vector<MdbField> fields(t->num_cols);
        mdb_crack_row(t, start, len, fields.data());
        for (unsigned f = 0; f < t->num_cols; ++f) {
            const MdbField& fld = fields[f];
            // A value is filed under the column number its field carries, which is also the index
            // of its bound buffer and length. A number outside the table is skipped before it can
            // index any of them.
            const unsigned i = unsigned(fld.colnum);
            if (i >= t->num_cols) continue;
            MdbColumn* c = columnAt(t, i);
            m_values[i] = decode(c, fld, i);
        }
        return true;
    }

private:
    static MdbHandle* clone(MdbHandle* mdb) {
        MdbHandle* h = mdb_clone_handle(mdb);
        if (!h) fail(QStringLiteral("The source cannot be read."));
        return h;
    }
    // Turns one field into a QVariant. Numbers, dates, money and binaries come from the raw bytes
    // in f; texts and the other bound types come from the buffer of column i, so this must run
    // before the next fetch overwrites it.
    QVariant decode(MdbColumn* c, const MdbField& f, unsigned i) {
        // Booleans live in the null mask: a clear bit is False, never Null.
        if (c->col_type == MDB_BOOL) return QVariant(!f.is_null);
        // Tested before the bytes are looked at: this is what keeps a Null apart from an empty
        // text, whose bound buffer would look the same.
        if (f.is_null) return QVariant();
        const unsigned char* p = static_cast<const unsigned char*>(f.value);
        switch (c->col_type) {
        case MDB_BYTE: return QVariant(qlonglong(p[0]));
        // The cast through qint16 keeps the sign, so the bytes FF FF give -1 and not 65535. The
        // byte type above is unsigned and goes up to 255.
        case MDB_INT: return QVariant(qlonglong(qint16(mdb_get_int16(const_cast<unsigned char*>(p), 0))));
        case MDB_LONGINT: return QVariant(qlonglong(qint32(mdb_get_int32(const_cast<unsigned char*>(p), 0))));
        case MDB_FLOAT: return QVariant(double(mdb_get_single(const_cast<unsigned char*>(p), 0)));
        case MDB_DOUBLE: return QVariant(mdb_get_double(const_cast<unsigned char*>(p), 0));
        case MDB_MONEY: return QVariant(moneyText(p));
        case MDB_DATETIME: return QVariant(detail::accessDateTime(mdb_get_double(const_cast<unsigned char*>(p), 0)));
        case MDB_BINARY: return QVariant(QByteArray(reinterpret_cast<const char*>(p), f.siz));
        case MDB_OLE: {
            size_t size = 0;
            // The row holds only a header for an OLE value; the library follows the bound copy of
            // it through the file and returns the whole content in a buffer of its own. QByteArray
            // copies that buffer, so it can be freed before returning.
            void* data = mdb_ole_read_full(m_mdb, c, &size);
            QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
            g_free(data);
            return QVariant(bytes);
        }
        default: {
            // A text that fills the whole buffer may have been cut: refused rather than shortened.
            if (size_t(m_lens[i]) + 1 >= m_mdb->bind_size)
                fail(QStringLiteral("A value of the field '%1' is longer than %2 bytes and cannot be read whole.")
                         .arg(QString::fromUtf8(c->name)).arg(m_mdb->bind_size - 1));
            const QString text = QString::fromUtf8(m_bound[i].get(), m_lens[i]);
            if (c->col_type == MDB_REPID) {
                // The braces around the identifier are dropped, leaving its bare text.
                QString g = text;
                return QVariant(g.remove(QLatin1Char('{')).remove(QLatin1Char('}')));
            }
            return QVariant(text);
        }
        }
    }

    // Declared before m_def because members are initialised in this order and m_def reads its
    // table through this handle.
    MdbHandle* m_mdb;
    TableDef m_def;
    std::vector<std::unique_ptr<char[]>> m_bound;
    std::vector<int> m_lens;
    std::vector<int> m_types;
    std::vector<QString> m_names;
    std::vector<QVariant> m_values;
};

// One open Access file. The handle and its catalogue, loaded by the constructor, serve TableList
// and ReadTable, while every AccessRows works on a clone. Relationships are read on first need and
// kept, so later ReadTable calls only filter them.
class AccessSource : public Source {
public:
    explicit AccessSource(const QString& path) : m_path(path) {
        // Checked before opening so that a missing file, or a directory, gets its own message
        // instead of being reported as an unknown format.
        if (!QFileInfo(path).isFile()) fail(QStringLiteral("Could not find file '%1'.").arg(path));
        QByteArray p = QFile::encodeName(path);
        m_mdb = mdb_open(p.constData(), MDB_NOFLAGS);
        if (!m_mdb) fail(QStringLiteral("Unrecognized database format '%1'.").arg(path));
        // Memo texts up to 16 MiB are read whole.
        mdb_set_bind_size(m_mdb, 16 << 20);
        if (!mdb_read_catalog(m_mdb, MDB_ANY)) {
            // The destructor does not run for an object whose constructor throws, so the handle is
            // closed by hand before failing.
            mdb_close(m_mdb);
            m_mdb = nullptr;
            fail(QStringLiteral("Unrecognized database format '%1'.").arg(path));
        }
    }
    ~AccessSource() override {
        if (m_mdb) mdb_close(m_mdb);
    }

    QString ConnectionString() const override {
        return QStringLiteral("Provider=mdbtools;Data Source=") + m_path + QStringLiteral(";Persist Security Info=False");
    }
    QString Provider() const override { return QStringLiteral("mdbtools"); }
    QString Version() const override { return QString::fromUtf8(mdb_get_version()); }

    std::vector<std::pair<QString, QString>> TableList() override {
        std::vector<std::pair<QString, QString>> out;
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            QString kind;
            // System tables are listed too, under a kind of their own. Objects of other types,
            // such as forms and reports, are left out, and the list keeps the order of the
            // catalogue.
            if (e->object_type == MDB_TABLE) kind = mdb_is_system_table(e) ? QStringLiteral("SYSTEM TABLE") : QStringLiteral("TABLE");
            else if (e->object_type == MDB_LINKED_TABLE) kind = QStringLiteral("LINK");
            else if (e->object_type == MDB_QUERY) kind = QStringLiteral("VIEW");
            else continue;
            out.emplace_back(QString::fromUtf8(e->object_name), kind);
        }
        return out;
    }

    Table ReadTable(const QString& name) override {
        CNumericScope numbers;
        Table table;
        table.Name = name;
        // Queries and linked tables are listed by name only.
        if (!tableEntry(m_mdb, name)) return table;
        TableDef def(m_mdb, name);
        MdbTableDef* t = def.t;
        // Columns of the primary key take no Null, whatever the field's Required says.
        std::vector<bool> inKey(t->num_cols, false);
        // This pass runs ahead of the column loop, which needs to know the key columns to set
        // adColNullable. Key column numbers count from 1 and inKey from 0, so number 3 marks
        // inKey[2]; numbers outside the table are ignored.
        for (unsigned x = 0; x < t->num_idxs; ++x) {
            auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, x));
            if (idx->index_type == 1)
                for (unsigned k = 0; k < idx->num_keys; ++k)
                    if (idx->key_col_num[k] >= 1 && unsigned(idx->key_col_num[k]) <= t->num_cols) inKey[size_t(idx->key_col_num[k] - 1)] = true;
        }
        for (unsigned i = 0; i < t->num_cols; ++i) {
            MdbColumn* c = columnAt(t, i);
            // Files after Jet 3 give a text column's size in bytes of UCS-2: half as many characters.
            const int declared = (c->col_type == MDB_TEXT && !IS_JET3(m_mdb)) ? c->col_size / 2 : c->col_size;
            const detail::TypeCode tc = detail::accessType(c->col_type, declared);
            Column col;
            col.Name = QString::fromUtf8(c->name);
            col.Type = tc.ado;
            col.DefinedSize = tc.size;
            // A numeric column carries its own precision and scale in the file; for the other
            // types they follow from the type code.
            col.Precision = c->col_type == MDB_NUMERIC ? c->col_prec : tc.precision;
            col.NumericScale = quint8(c->col_type == MDB_NUMERIC ? c->col_scale : tc.scale);
            const char* required = mdb_col_get_prop(c, "Required");
            // The property pointer is null when the field has no such property, which counts as
            // not required. An autonumber column is treated as never Null as well.
            const bool notNull = (required && QByteArray(required) == "yes") || inKey[i] || c->is_long_auto;
            col.Attributes = (tc.fixed ? adColFixed : 0) | (notNull ? 0 : adColNullable);
            // The default is kept as the text found in the file, not evaluated; HasDefault tells a
            // column without one from a column whose default text is empty.
            if (const char* def = mdb_col_get_prop(c, "DefaultValue")) {
                col.HasDefault = true;
                col.DefaultValue = QString::fromUtf8(def);
            }
            table.Columns.push_back(col);
        }
        for (unsigned x = 0; x < t->num_idxs; ++x) {
            auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, x));
            // Type 2 are the engine's own indexes behind relationships: no columns of their own.
            if (idx->index_type == 2 || idx->num_keys == 0) continue;
            Index index;
            index.Name = QString::fromUtf8(idx->name);
            index.PrimaryKey = idx->index_type == 1;
            // A primary key counts as unique even if its flags do not say so.
            index.Unique = index.PrimaryKey || (idx->flags & MDB_IDX_UNIQUE);
            for (unsigned k = 0; k < idx->num_keys; ++k) {
                const int n = idx->key_col_num[k];
                if (n < 1 || unsigned(n) > t->num_cols) continue;
                Column kc;
                kc.Name = QString::fromUtf8(columnAt(t, unsigned(n - 1))->name);
                index.Columns.push_back(kc);
            }
            // The primary index is reported twice, as an index and as a key of the same name and
            // columns. The columns are copied because the index itself is still to be stored
            // below.
            if (index.PrimaryKey) {
                Key pk;
                pk.Name = index.Name;
                pk.Type = adKeyPrimary;
                pk.Columns = index.Columns;
                table.Keys.push_back(pk);
            }
            table.Indexes.push_back(index);
        }
        // Foreign keys are added after the index loop, so they follow the primary key in
        // table.Keys.
        for (Key& k : foreignKeys(name)) table.Keys.push_back(std::move(k));
        return table;
    }

    QString SelectAll(const QString& table) const override {
        return QStringLiteral("SELECT * FROM `") + table + QStringLiteral("`");
    }

    std::unique_ptr<Rows> OpenRows(const QString& table) override {
        CNumericScope numbers;
        return std::make_unique<AccessRows>(m_mdb, table);
    }

private:
    // One row of the relationships table, which is one pair of columns. A relationship over two
    // columns takes two rows with the same name, told apart by position.
    struct Relation {
        QString name, object, column, referenced, referencedColumn;
        quint32 grbit = 0;
        int position = 0;
    };

    // The relationships table, read once: every enforced relationship, its columns in order.
    const std::vector<Relation>& relations() {
        if (m_relationsRead) return m_relations;
        // Set before looking for the table, so a file without MSysRelationships is remembered as
        // having no relationships and is not searched again.
        m_relationsRead = true;
        if (!tableEntry(m_mdb, QStringLiteral("MSysRelationships"))) return m_relations;
        AccessRows rows(m_mdb, QStringLiteral("MSysRelationships"));
        std::map<QString, int> at;
        for (int i = 0; i < rows.FieldCount(); ++i) at[rows.FieldName(i)] = i;
        // Fields are looked up by name, so their order in the table does not matter; one that is
        // absent reads as empty text or 0. Both lambdas hold rows by reference and therefore see
        // whichever row Next delivered last.
        const auto text = [&](const char* n) { auto it = at.find(QString::fromLatin1(n)); return it == at.end() ? QString() : rows.Value(it->second).toString(); };
        const auto number = [&](const char* n) { auto it = at.find(QString::fromLatin1(n)); return it == at.end() ? 0LL : rows.Value(it->second).toLongLong(); };
        while (rows.Next()) {
            Relation r;
            r.name = text("szRelationship");
            r.object = text("szObject");
            r.column = text("szColumn");
            r.referenced = text("szReferencedObject");
            r.referencedColumn = text("szReferencedColumn");
            r.grbit = quint32(number("grbit"));
            r.position = int(number("icolumn"));
            if (detail::accessEnforced(r.grbit)) m_relations.push_back(r);
        }
        return m_relations;
    }

    // Builds the foreign keys in which the given table is the referencing side. Rows are grouped
    // by relationship name, and order remembers when each name first appeared, because the map
    // alone would return them sorted by name.
    std::vector<Key> foreignKeys(const QString& table) {
        std::vector<Key> keys;
        std::map<QString, std::vector<Relation>> byName;
        std::vector<QString> order;
        for (const Relation& r : relations()) {
            if (r.object != table) continue;
            if (!byName.count(r.name)) order.push_back(r.name);
            byName[r.name].push_back(r);
        }
        for (const QString& n : order) {
            auto& cols = byName[n];
            // Rows may arrive in any sequence: positions 1, 0 become 0, 1, so the key lists its
            // columns in the relationship's own order.
            std::sort(cols.begin(), cols.end(), [](const Relation& a, const Relation& b) { return a.position < b.position; });
            Key k;
            k.Name = n;
            k.Type = adKeyForeign;
            // A name enters order only together with its first row, so front() exists. The related
            // table and the rules are taken from that one row for the whole key.
            k.RelatedTable = cols.front().referenced;
            std::tie(k.UpdateRule, k.DeleteRule) = detail::accessRules(cols.front().grbit);
            for (const Relation& r : cols) {
                Column c;
                c.Name = r.column;
                c.RelatedColumn = r.referencedColumn;
                k.Columns.push_back(c);
            }
            keys.push_back(std::move(k));
        }
        return keys;
    }

    QString m_path;
    MdbHandle* m_mdb = nullptr;
    bool m_relationsRead = false;
    std::vector<Relation> m_relations;
};

} // namespace

// Gives a ready source or throws platform::Error from the constructor; the result is never null.
std::unique_ptr<Source> OpenAccessFile(const QString& path) { return std::make_unique<AccessSource>(path); }

} // namespace catalog
