// ODBC datasources through the driver manager's catalogue functions (SQLTables, SQLColumns,
// SQLStatistics, SQLPrimaryKeys, SQLForeignKeys) on a connection of the access layer, and
// rows read one at a time, each value in the C type that keeps it exact.
#include "CLocale.h"
#include "Catalog.h"
#include "TypeCodes.h"
#include "platform/ado/Ado.h"
#include "platform/ado/Impl.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>

namespace catalog {
namespace {

using namespace ado::detail;
using detail::CNumericScope;

constexpr const char* kSource = "Corvane.Catalog";

// One column of a catalogue result, read as text; Null as a null string.
QString textAt(SQLHSTMT h, int col) {
    std::vector<char> buf(4096);
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(h, SQLUSMALLINT(col), SQL_C_CHAR, buf.data(), SQLLEN(buf.size()), &ind);
    // A failed read gives the same null string as a Null, so a column the driver does not supply
    // counts as absent and the listing goes on.
    if (!ok(rc) || ind == SQL_NULL_DATA) return QString();
    return QString::fromUtf8(buf.data());
}
// The caller chooses what Null or a failed read stands for, so each column can fall back to the
// value that suits it.
int intAt(SQLHSTMT h, int col, int ifNull = -1) {
    SQLINTEGER v = 0;
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(h, SQLUSMALLINT(col), SQL_C_SLONG, &v, 0, &ind);
    if (!ok(rc) || ind == SQL_NULL_DATA) return ifNull;
    return int(v);
}

// Holds the UTF-8 bytes of a name for a catalogue call. p() points into bytes, so the object must
// live until the call returns; n() counts bytes, not characters.
struct Name {
    QByteArray bytes;
    explicit Name(const QString& s) : bytes(s.toUtf8()) {}
    SQLCHAR* p() { return reinterpret_cast<SQLCHAR*>(bytes.data()); }
    SQLSMALLINT n() const { return SQLSMALLINT(bytes.size()); }
};

// The constructor runs the statement and describes its columns, Next reads a whole row into
// m_values, and Value only hands out what is there. The values can therefore be asked for in any
// order and more than once.
class OdbcRows : public Rows {
public:
    OdbcRows(SQLHDBC dbc, const QString& sql) : m_st(dbc) {
        QByteArray q = sql.toUtf8();
        check(SQLExecDirectA(m_st.h, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size())), SQL_HANDLE_STMT, m_st.h, kSource);
        SQLSMALLINT n = 0;
        check(SQLNumResultCols(m_st.h, &n), SQL_HANDLE_STMT, m_st.h, kSource);
        // ODBC numbers columns from 1 and the vectors count from 0: column 1 is m_names[0].
        for (SQLSMALLINT i = 1; i <= n; ++i) {
            SQLCHAR name[512] = {0};
            SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            check(SQLDescribeColA(m_st.h, SQLUSMALLINT(i), name, sizeof name, &len, &type, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, m_st.h, kSource);
            m_names.push_back(QString::fromUtf8(reinterpret_cast<char*>(name)));
            // Both type codes are kept: the ODBC one decides how read fetches the value, the ADO
            // one is what FieldType reports.
            m_sqlTypes.push_back(type);
            m_types.push_back(detail::odbcType(type, int(size)).ado);
        }
        // Sized once, here; until the first Next every value is a null QVariant.
        m_values.resize(size_t(n));
    }

    int FieldCount() const override { return int(m_names.size()); }
    QString FieldName(int i) const override { return m_names.at(size_t(i)); }
    int FieldType(int i) const override { return m_types.at(size_t(i)); }
    QVariant Value(int i) const override { return m_values.at(size_t(i)); }

    bool Next() override {
        // Must cover the fetch and the reads below, since a driver may turn text into numbers in
        // either.
        CNumericScope numbers;
        const SQLRETURN rc = SQLFetch(m_st.h);
        if (rc == SQL_NO_DATA) return false;
        check(rc, SQL_HANDLE_STMT, m_st.h, kSource);
        // Columns are read left to right and once each, the order of SQLGetData that every driver
        // supports.
        for (size_t i = 0; i < m_values.size(); ++i) m_values[i] = read(SQLUSMALLINT(i + 1), m_sqlTypes[i]);
        return true;
    }

private:
    QVariant read(SQLUSMALLINT col, SQLSMALLINT type) {
        SQLLEN ind = 0;
        // ind is captured by reference and the SQLGetData in the argument runs before the body, so
        // the test sees the indicator of that very call. The result is checked first because the
        // indicator means nothing after a failure.
        const auto got = [&](SQLRETURN rc) {
            check(rc, SQL_HANDLE_STMT, m_st.h, kSource);
            return ind != SQL_NULL_DATA;
        };
        switch (type) {
        case SQL_BIT: {
            unsigned char v = 0;
            return got(SQLGetData(m_st.h, col, SQL_C_BIT, &v, 0, &ind)) ? QVariant(v != 0) : QVariant();
        }
        // Every integer width is read as 64 bits, so the driver widens the value and nothing is
        // cut.
        case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: {
            SQLBIGINT v = 0;
            return got(SQLGetData(m_st.h, col, SQL_C_SBIGINT, &v, 0, &ind)) ? QVariant(qlonglong(v)) : QVariant();
        }
        case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: {
            double v = 0;
            return got(SQLGetData(m_st.h, col, SQL_C_DOUBLE, &v, 0, &ind)) ? QVariant(v) : QVariant();
        }
        // A driver may report the ODBC 3 code or the older ODBC 2 one; both are read into the same
        // structure. The time and timestamp cases do likewise.
        case SQL_TYPE_DATE: case SQL_DATE: {
            SQL_DATE_STRUCT d{};
            if (!got(SQLGetData(m_st.h, col, SQL_C_TYPE_DATE, &d, 0, &ind))) return QVariant();
            return QVariant(QDate(d.year, d.month, d.day));
        }
        case SQL_TYPE_TIME: case SQL_TIME: {
            SQL_TIME_STRUCT t{};
            if (!got(SQLGetData(m_st.h, col, SQL_C_TYPE_TIME, &t, 0, &ind))) return QVariant();
            return QVariant(QTime(t.hour, t.minute, t.second));
        }
        case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT t{};
            if (!got(SQLGetData(m_st.h, col, SQL_C_TYPE_TIMESTAMP, &t, 0, &ind))) return QVariant();
            // fraction counts billionths of a second. 123456000 leaves 456000 when divided by
            // 1000000, so it becomes text ending in .123456; 5000 gives .000005, the zeros filling
            // six places.
            const QDate date(t.year, t.month, t.day);
            // Finer than a millisecond: kept as ISO text, which the target reads as exactly.
            if (t.fraction % 1000000)
                return QVariant(date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                QTime(t.hour, t.minute, t.second).toString(QStringLiteral("HH:mm:ss")) +
                                QStringLiteral(".%1").arg(t.fraction / 1000, 6, 10, QLatin1Char('0')));
            // Here the fraction is a whole number of milliseconds: 250000000 adds 250.
            const QTime time = QTime(t.hour, t.minute, t.second).addMSecs(int(t.fraction / 1000000));
            // UTC has no daylight saving gaps, so no wall-clock time is shifted or invalid, as
            // could happen in a local zone.
            return QVariant(QDateTime(date, time, Qt::UTC));
        }
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: {
            QByteArray whole;
            return readLong(col, SQL_C_BINARY, whole) ? QVariant(whole) : QVariant();
        }
        // Numeric and decimal values come here along with text: as characters they keep their
        // digits, where a double could only come near 0.1.
        default: {
            QByteArray whole;
            // Decoded only when the pieces are joined, because a piece may end in the middle of a
            // UTF-8 character.
            return readLong(col, SQL_C_CHAR, whole) ? QVariant(QString::fromUtf8(whole)) : QVariant();
        }
        }
    }
    // A value of any length, in chunks; false for Null. Empty text stays empty.
    bool readLong(SQLUSMALLINT col, SQLSMALLINT ctype, QByteArray& whole) {
        std::vector<char>& chunk = m_chunk;
        // The first piece is small: some drivers fill the whole buffer they are given, and most
        // values are short. Longer values come in pieces of the whole buffer.
        SQLLEN size = 512;
        while (true) {
            // For text the driver ends each piece with a zero byte, which takes one place: a
            // buffer of 512 brings 511 bytes of text but 512 of binary.
            const SQLLEN cap = ctype == SQL_C_BINARY ? size : size - 1;
            SQLLEN got = 0;
            const SQLRETURN g = SQLGetData(m_st.h, col, ctype, chunk.data(), size, &got);
            // The piece before was the last one, so the value is complete.
            if (g == SQL_NO_DATA) return true;
            check(g, SQL_HANDLE_STMT, m_st.h, kSource);
            if (got == SQL_NULL_DATA) return false;
            // The indicator tells how much was left before this call, not how much was written.
            // For a text of 2000 bytes the first call reports 2000 and 511 are taken; the second
            // reports 1489, which fits the larger buffer and is taken whole. A driver that can't
            // tell the length has filled the buffer.
            const SQLLEN take = (got == SQL_NO_TOTAL || got > cap) ? cap : got;
            whole.append(chunk.data(), take);
            // Plain success means nothing is left; a cut value comes with SQL_SUCCESS_WITH_INFO
            // and goes round again.
            if (g == SQL_SUCCESS) return true;
            size = SQLLEN(chunk.size());
        }
    }

    Statement m_st;
    std::vector<char> m_chunk = std::vector<char>(65536);  // one buffer for every long value
    std::vector<QString> m_names;
    std::vector<SQLSMALLINT> m_sqlTypes;
    std::vector<int> m_types;
    std::vector<QVariant> m_values;
};

class OdbcSource : public Source {
public:
    OdbcSource(const QString& dsn, const QString& user, const QString& password) : m_dsn(dsn) {
        QString cs = QStringLiteral("DSN=") + ado::connectionValue(dsn);
        // An empty user or password is left out altogether, so that no blank UID or PWD stands in
        // the way of what the datasource itself sets.
        if (!user.isEmpty()) cs += QStringLiteral(";UID=") + ado::connectionValue(user);
        if (!password.isEmpty()) cs += QStringLiteral(";PWD=") + ado::connectionValue(password);
        m_conn.Open(cs);
        dbc = m_conn.impl()->dbc;
        // SQLite's driver reads a whole result into memory before it gives the first row, and
        // frees it all at the end, unless it is told to step through the rows; a table's rows
        // are read once, front to back, so they are stepped, and the reading overlaps the
        // writing of the rows before. A datasource that says how to read keeps its own way.
        static const QRegularExpression unset(QStringLiteral("(^|;)StepAPI=(;|$)"), QRegularExpression::CaseInsensitiveOption);
        // The test needs the key to be present and empty in the completed string: "StepAPI=;" is
        // reopened, while "StepAPI=1;" or a string without the key is left alone.
        if (driverName().contains(QLatin1String("sqlite3odbc"), Qt::CaseInsensitive) && unset.match(m_conn.ConnectionString()).hasMatch()) {
            m_conn.Close();
            m_conn.Open(cs + QStringLiteral(";StepAPI=1"));
            // The handle taken before belonged to the connection just closed, so it has to be
            // fetched again before any statement uses it.
            dbc = m_conn.impl()->dbc;
        }
        SQLCHAR q[8] = {0};
        SQLSMALLINT len = 0;
        // A driver that answers with an empty string leaves m_quote empty, and SelectAll then
        // writes names bare.
        if (ok(SQLGetInfoA(dbc, SQL_IDENTIFIER_QUOTE_CHAR, q, sizeof q, &len)) && q[0] != ' ') m_quote = QString::fromUtf8(reinterpret_cast<char*>(q));
    }

    // The driver's completed string names the database; its password is masked.
    QString ConnectionString() const override {
        return QStringLiteral("Provider=unixODBC;Data Source=") + m_dsn + QStringLiteral(";Persist Security Info=False;Extended Properties=") +
               ado::connectionValue(ado::maskConnectionString(m_conn.ConnectionString()));
    }
    QString Provider() const override { return QStringLiteral("unixODBC"); }
    QString Version() const override { return m_conn.Version(); }

    std::vector<std::pair<QString, QString>> TableList() override {
        Statement st(dbc);
        // With no catalogue, schema, name or type given nothing is filtered out, so views and
        // system tables are listed too. Columns 3 and 4 of the result are the table's name and its
        // kind.
        check(SQLTablesA(st.h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_HANDLE_STMT, st.h, kSource);
        std::vector<std::pair<QString, QString>> out;
        while (fetch(st.h)) out.emplace_back(textAt(st.h, 3), textAt(st.h, 4));
        return out;
    }

    Table ReadTable(const QString& name) override {
        CNumericScope numbers;
        Table t;
        t.Name = name;
        readColumns(t);
        const std::vector<Index> all = indexes(name);
        // Sets m_pkName, which readIndexes and the key below use, so it must run before them. The
        // indexes already read are passed along to spare a second question to the driver.
        const std::vector<QString> pk = primaryKey(name, &m_pkName, &all);
        // Some drivers report a key's column as nullable; belonging to the key settles it.
        // Attributes of 3 (fixed and nullable) become 1.
        for (Column& c : t.Columns)
            if (std::find(pk.begin(), pk.end(), c.Name) != pk.end()) c.Attributes &= ~adColNullable;
        readIndexes(t, pk, all);
        if (!pk.empty()) {
            Key k;
            k.Name = m_pkName;
            k.Type = adKeyPrimary;
            for (const QString& n : pk) k.Columns.push_back(named(n));
            t.Keys.push_back(k);
        }
        readForeignKeys(t);
        return t;
    }

    QString SelectAll(const QString& table) const override {
        QString q = table;
        // A quote inside the name is doubled so that it doesn't end the name early: with the
        // double quote, a"b becomes "a""b".
        if (!m_quote.isEmpty()) q = m_quote + q.replace(m_quote, m_quote + m_quote) + m_quote;
        return QStringLiteral("SELECT * FROM ") + q;
    }

    std::unique_ptr<Rows> OpenRows(const QString& table) override {
        CNumericScope numbers;
        // The rows run on this source's connection, so the source must stay open while they are
        // read.
        return std::make_unique<OdbcRows>(dbc, SelectAll(table));
    }

private:
    QString driverName() const {
        SQLCHAR name[256] = {0};
        SQLSMALLINT len = 0;
        if (!ok(SQLGetInfoA(dbc, SQL_DRIVER_NAME, name, sizeof name, &len))) return QString();
        return QString::fromUtf8(reinterpret_cast<char*>(name));
    }
    // False means the end of the result and nothing else; other outcomes go through check, so that
    // a listing that breaks off is not taken for a short one.
    static bool fetch(SQLHSTMT h) {
        const SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA) return false;
        check(rc, SQL_HANDLE_STMT, h, kSource);
        return true;
    }
    static Column named(const QString& n) {
        Column c;
        c.Name = n;
        return c;
    }

    void readColumns(Table& t) {
        Statement st(dbc);
        Name tn(t.Name);
        check(SQLColumnsA(st.h, nullptr, 0, nullptr, 0, tn.p(), tn.n(), nullptr, 0), SQL_HANDLE_STMT, st.h, kSource);
        while (fetch(st.h)) {
            Column c;
            c.Name = textAt(st.h, 4);
            // A column whose type can't be read is treated as text of variable length.
            const int sqlType = intAt(st.h, 5, SQL_VARCHAR);
            const int size = intAt(st.h, 7, 0);
            const int digits = intAt(st.h, 9, 0);
            const detail::TypeCode tc = detail::odbcType(sqlType, size);
            c.Type = tc.ado;
            // A fixed type has its size from the type table; for the others the driver's own
            // figure counts.
            c.DefinedSize = tc.fixed ? tc.size : size;
            // For an exact number the driver's size is the count of digits: NUMERIC(10,2) arrives
            // as size 10 and digits 2, giving Precision 10 and NumericScale 2. Other types get
            // scale 0.
            c.Precision = tc.ado == ado::adNumeric ? size : tc.precision;
            c.NumericScale = quint8(tc.ado == ado::adNumeric ? std::clamp(digits, 0, 255) : 0);
            const int nullable = intAt(st.h, 11, SQL_NULLABLE_UNKNOWN);
            // Only a plain "no nulls" clears the flag; a driver that doesn't know leaves the
            // column nullable.
            c.Attributes = (tc.fixed ? adColFixed : 0) | (nullable == SQL_NO_NULLS ? 0 : adColNullable);
            const QString def = textAt(st.h, 13);
            // textAt gives a null string for Null but an empty one for empty text, so isNull tells
            // "no default" from a default that is empty.
            c.HasDefault = !def.isNull();
            c.DefaultValue = def;
            t.Columns.push_back(c);
        }
    }

    // The table's indexes as the driver lists them, columns in index order.
    std::vector<Index> indexes(const QString& table) {
        Statement st(dbc);
        Name tn(table);
        // Unique and other indexes are both asked for. SQL_QUICK spares the driver from working
        // out statistics, which aren't used here.
        check(SQLStatisticsA(st.h, nullptr, 0, nullptr, 0, tn.p(), tn.n(), SQL_INDEX_ALL, SQL_QUICK), SQL_HANDLE_STMT, st.h, kSource);
        struct Part { int pos; QString col; };
        std::vector<QString> order;
        std::map<QString, std::pair<bool, std::vector<Part>>> byName;
        while (fetch(st.h)) {
            // Such a row describes the table as a whole and not an index; a row without a type is
            // treated the same.
            if (intAt(st.h, 7, SQL_TABLE_STAT) == SQL_TABLE_STAT) continue;
            const QString name = textAt(st.h, 6);
            const QString col = textAt(st.h, 9);
            if (name.isEmpty() || col.isEmpty()) continue;
            // The map sorts by name, so the driver's order is kept apart, each name entered when
            // first met.
            if (!byName.count(name)) order.push_back(name);
            auto& e = byName[name];
            // The column says "not unique", so false there means unique. Null counts as not
            // unique.
            e.first = intAt(st.h, 4, 1) == SQL_FALSE;
            e.second.push_back({intAt(st.h, 8, 0), col});
        }
        std::vector<Index> out;
        for (const QString& name : order) {
            auto& [unique, parts] = byName[name];
            // Sorted by position in the index, so the order in which the driver gives the rows
            // doesn't matter.
            std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.pos < b.pos; });
            Index x;
            x.Name = name;
            x.Unique = unique;
            for (const Part& p : parts) x.Columns.push_back(named(p.col));
            out.push_back(x);
        }
        return out;
    }

    static std::vector<QString> names(const Index& x) {
        std::vector<QString> out;
        for (const Column& c : x.Columns) out.push_back(c.Name);
        return out;
    }

    // The primary key's columns in key order. Some drivers (SQLite's) number a key's columns
    // by their place in the table; the unique index that carries the key has the true order.
    std::vector<QString> primaryKey(const QString& table, QString* keyName, const std::vector<Index>* known = nullptr) {
        Statement st(dbc);
        Name tn(table);
        std::vector<std::pair<int, QString>> cols;
        QString name;
        // A driver that can't answer yields a table without a primary key, not an error.
        if (ok(SQLPrimaryKeysA(st.h, nullptr, 0, nullptr, 0, tn.p(), tn.n()))) {
            while (fetch(st.h)) {
                cols.emplace_back(intAt(st.h, 5, 0), textAt(st.h, 4));
                if (name.isEmpty()) name = textAt(st.h, 6);
            }
        }
        std::sort(cols.begin(), cols.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (keyName) *keyName = name.isEmpty() ? QStringLiteral("PrimaryKey") : name;
        std::vector<QString> out;
        for (auto& c : cols) out.push_back(c.second);
        // A single column has only one possible order, so the indexes are searched for longer keys
        // only.
        if (out.size() > 1) {
            const std::vector<Index> own = known ? std::vector<Index>() : indexes(table);
            std::vector<QString> sorted = out;
            std::sort(sorted.begin(), sorted.end());
            // Columns are compared sorted, then returned in the index's own order: if the driver
            // gives (a, b) and a unique index has (b, a), the result is (b, a). readIndexes relies
            // on this when it compares the two lists in order.
            for (const Index& x : known ? *known : own) {
                if (!x.Unique) continue;
                std::vector<QString> n = names(x), ns = n;
                std::sort(ns.begin(), ns.end());
                if (ns == sorted) return n;
            }
        }
        return out;
    }

    void readIndexes(Table& t, const std::vector<QString>& pk, std::vector<Index> all) {
        bool pkFound = false;
        for (Index& x : all) {
            // The index that carries the primary key is that key's index.
            if (!pkFound && x.Unique && !pk.empty() && names(x) == pk) {
                // Only the first match is marked; a second unique index on the same columns stays
                // an ordinary one.
                x.PrimaryKey = true;
                pkFound = true;
            }
            t.Indexes.push_back(x);
        }
        // A key kept without an index of its own (a row-id key) still has its primary index.
        if (!pk.empty() && !pkFound) {
            // Put in front of the driver's indexes, under the same name as the key in t.Keys.
            Index x;
            x.Name = m_pkName;
            x.PrimaryKey = x.Unique = true;
            for (const QString& n : pk) x.Columns.push_back(named(n));
            t.Indexes.insert(t.Indexes.begin(), x);
        }
    }

    void readForeignKeys(Table& t) {
        Statement st(dbc);
        Name tn(t.Name);
        // Only the referencing table is named, so the answer holds the keys this table has and not
        // those that point to it. A driver without this function leaves the table with no foreign
        // keys.
        if (!ok(SQLForeignKeysA(st.h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, tn.p(), tn.n()))) return;
        struct Part { QString pkTable, pkCol, fkCol, name; int seq, update, del; };
        std::vector<Part> parts;
        while (fetch(st.h))
            parts.push_back({textAt(st.h, 3), textAt(st.h, 4), textAt(st.h, 8), textAt(st.h, 12), intAt(st.h, 9, 1), intAt(st.h, 10),
                             intAt(st.h, 11)});
        // Keys without a name of their own (SQLite's) are told apart by where a new key
        // sequence starts, and named after their table and columns.
        std::vector<std::vector<Part>> keys;
        // This depends on the driver giving the columns of one key together. Three nameless rows
        // to the same table with sequence 1, 2, 1 make two keys, the first with two columns and
        // the second with one.
        for (const Part& p : parts) {
            const bool starts = keys.empty() || p.seq <= 1 || p.name != keys.back().front().name || p.pkTable != keys.back().front().pkTable;
            if (starts) keys.emplace_back();
            keys.back().push_back(p);
        }
        for (auto& ps : keys) {
            std::sort(ps.begin(), ps.end(), [](const Part& a, const Part& b) { return a.seq < b.seq; });
            Key k;
            k.Type = adKeyForeign;
            k.RelatedTable = ps.front().pkTable;
            // The rules belong to the key as a whole, so its first row speaks for all its columns.
            k.UpdateRule = detail::odbcRule(ps.front().update);
            k.DeleteRule = detail::odbcRule(ps.front().del);
            QStringList fkCols;
            for (const Part& p : ps) fkCols << p.fkCol;
            // A nameless key of table orders on cust_id and shop_id is called
            // orders_cust_id_shop_id, the columns in key order because the sort came first.
            k.Name = ps.front().name.isEmpty() ? t.Name + QLatin1Char('_') + fkCols.join(QLatin1Char('_')) : ps.front().name;
            // A reference that names no columns is to the related table's primary key.
            std::vector<QString> relatedPk;
            bool needPk = std::any_of(ps.begin(), ps.end(), [](const Part& p) { return p.pkCol.isEmpty(); });
            // No name is asked for, so m_pkName keeps the key name of the table being read.
            // primaryKey also has to fetch the related table's indexes itself when that key has
            // several columns.
            if (needPk) relatedPk = primaryKey(k.RelatedTable, nullptr);
            for (size_t i = 0; i < ps.size(); ++i) {
                Column c;
                c.Name = ps[i].fkCol;
                // Columns are paired by place, the second with the second of the related key; past
                // the end of that key RelatedColumn stays null.
                c.RelatedColumn = !ps[i].pkCol.isEmpty() ? ps[i].pkCol : (i < relatedPk.size() ? relatedPk[i] : QString());
                k.Columns.push_back(c);
            }
            t.Keys.push_back(k);
        }
    }

    QString m_dsn;
    ado::Connection m_conn;
    // Borrowed from m_conn, which opens and closes it; never freed here.
    SQLHDBC dbc = SQL_NULL_HDBC;
    QString m_quote = QStringLiteral("\"");
    // Belongs to the table ReadTable is working on and is overwritten by the next one.
    QString m_pkName;
};

} // namespace

QStringList OdbcDatasources() {
    QStringList out;
    SQLHENV env = environment();
    if (env == SQL_NULL_HENV) return out;
    // The driver manager keeps its place in the environment: the first call starts the list
    // afresh, later ones go on from there.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (true) {
        SQLCHAR name[1024] = {0}, description[1024] = {0};
        SQLSMALLINT nameLen = 0, descLen = 0;
        const SQLRETURN rc = SQLDataSourcesA(env, direction, name, sizeof name, &nameLen, description, sizeof description, &descLen);
        direction = SQL_FETCH_NEXT;
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        // The reported length is that of the full name even when it was cut to fit, so it is
        // capped at the 1023 bytes the buffer can hold.
        const QString n = QString::fromUtf8(reinterpret_cast<char*>(name), qMin<int>(nameLen, int(sizeof name) - 1));
        // Only the test trims; the name is kept as given, since it must match when the datasource
        // is opened.
        if (!n.trimmed().isEmpty()) out << n;
    }
    return out;
}

std::unique_ptr<Source> OpenOdbcSource(const QString& dsn, const QString& user, const QString& password) {
    // The constructor connects, so the source returned is already open.
    return std::make_unique<OdbcSource>(dsn, user, password);
}

} // namespace catalog
