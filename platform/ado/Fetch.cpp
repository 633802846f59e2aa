// Reading a result into the recordset's client buffer: columns bound as row arrays and
// fetched a block at a time; a value longer than its bound buffer is read whole with
// SQLGetData.
#include "Impl.h"
#include "Fetch.h"
#include <algorithm>

namespace ado::detail {

namespace {
constexpr SQLULEN BlockRows = 1024;
// The bound buffers of a block stay within this: a row of many wide text columns takes fewer
// rows per block rather than tens of megabytes for a catalogue read of a few rows.
constexpr SQLULEN BlockBytes = SQLULEN(4) << 20;
constexpr SQLULEN MaxBound = 8192;

SQLULEN boundWidth(const ColumnInfo& c) {
    SQLULEN w = c.size;
    if (c.sqlType == SQL_TYPE_TIMESTAMP || c.sqlType == SQL_TYPE_TIME || c.sqlType == SQL_TYPE_DATE) w = 40;
    if (c.sqlType == SQL_NUMERIC || c.sqlType == SQL_DECIMAL) w = std::max<SQLULEN>(w + 3, 40);
    if (c.sqlType == SQL_REAL || c.sqlType == SQL_FLOAT || c.sqlType == SQL_DOUBLE) w = 32;
    if (c.sqlType == SQL_GUID) w = 40;
    if (w == 0 || w > MaxBound) w = MaxBound;
    // Text: the driver may count characters where UTF-8 needs up to four bytes.
    if (!c.binary) w = std::min<SQLULEN>(w * 4, MaxBound) + 1;
    return std::max<SQLULEN>(w, 16);
}
// A value longer than its bound buffer: position on its row and read it whole.
QByteArray readWhole(SQLHSTMT h, SQLULEN row, size_t col, bool binary) {
    check(SQLSetPos(h, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE), SQL_HANDLE_STMT, h, "ADODB.Recordset");
    QByteArray whole;
    std::vector<char> chunk(65536);
    const SQLLEN cap = binary ? SQLLEN(chunk.size()) : SQLLEN(chunk.size()) - 1;
    while (true) {
        SQLLEN got = 0;
        const SQLRETURN g = SQLGetData(h, SQLUSMALLINT(col + 1), binary ? SQL_C_BINARY : SQL_C_CHAR, chunk.data(),
                                       SQLLEN(chunk.size()), &got);
        if (g == SQL_NO_DATA) break;
        check(g, SQL_HANDLE_STMT, h, "ADODB.Recordset");
        if (got == SQL_NULL_DATA) break;
        const SQLLEN take = (got == SQL_NO_TOTAL || got > cap) ? cap : got;
        whole.append(chunk.data(), take);
        if (g == SQL_SUCCESS) break;
    }
    return whole;
}
} // namespace

namespace {
// The concise type from the verbose one: date, time and timestamp share SQL_DATETIME there and
// are told apart by the server's type name.
SQLSMALLINT conciseType(SQLHSTMT h, SQLUSMALLINT col) {
    SQLLEN verbose = 0;
    check(SQLColAttributeA(h, col, SQL_DESC_TYPE, nullptr, 0, nullptr, &verbose), SQL_HANDLE_STMT, h, "ADODB.Recordset");
    if (verbose != SQL_DATETIME) return SQLSMALLINT(verbose);
    SQLCHAR name[128] = {0};
    SQLSMALLINT len = 0;
    check(SQLColAttributeA(h, col, SQL_DESC_LOCAL_TYPE_NAME, name, sizeof name, &len, nullptr), SQL_HANDLE_STMT, h,
          "ADODB.Recordset");
    const QByteArray type(reinterpret_cast<char*>(name));
    if (type == "date") return SQL_TYPE_DATE;
    if (type.startsWith("time") && !type.startsWith("timestamp")) return SQL_TYPE_TIME;
    return SQL_TYPE_TIMESTAMP;
}
} // namespace

std::vector<ColumnInfo> describe(SQLHSTMT h, bool withBase) {
    SQLSMALLINT n = 0;
    check(SQLNumResultCols(h, &n), SQL_HANDLE_STMT, h, "ADODB.Recordset");
    std::vector<ColumnInfo> cols;
    cols.resize(size_t(n));
    for (SQLSMALLINT i = 0; i < n; ++i) {
        SQLCHAR name[512] = {0};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (withBase) {
            check(SQLDescribeColA(h, SQLUSMALLINT(i + 1), name, sizeof name, &nameLen, &type, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, h, "ADODB.Recordset");
        } else {
            // Asked for its type or nullability, the driver reads the column's table from the
            // catalogue; its name, size and digits come from the result alone, and so does the
            // type when asked for as a descriptor field.
            check(SQLDescribeColA(h, SQLUSMALLINT(i + 1), name, sizeof name, &nameLen, nullptr, &size, &digits, nullptr),
                  SQL_HANDLE_STMT, h, "ADODB.Recordset");
            type = conciseType(h, SQLUSMALLINT(i + 1));
        }
        ColumnInfo& c = cols[size_t(i)];
        c.name = QString::fromUtf8(reinterpret_cast<char*>(name));
        c.sqlType = type;
        c.size = size;
        c.digits = digits;
        c.adoType = adoTypeOf(type);
        c.binary = type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
        if (withBase) {
            auto attr = [&](SQLUSMALLINT field) {
                SQLCHAR buf[512] = {0};
                SQLSMALLINT len = 0;
                if (!ok(SQLColAttributeA(h, SQLUSMALLINT(i + 1), field, buf, sizeof buf, &len, nullptr))) return QString();
                return QString::fromUtf8(reinterpret_cast<char*>(buf));
            };
            c.baseTable = attr(SQL_DESC_BASE_TABLE_NAME);
            c.baseSchema = attr(SQL_DESC_SCHEMA_NAME);
            c.baseColumn = attr(SQL_DESC_BASE_COLUMN_NAME);
        }
    }
    return cols;
}

BlockReader::BlockReader(SQLHSTMT h, const std::vector<ColumnInfo>& cols) : m_h(h), m_cols(cols) {
    const size_t n = cols.size();
    m_width.resize(n);
    m_buf.resize(n);
    m_ind.resize(n);
    if (n == 0) return;
    SQLULEN rowBytes = 0;
    for (size_t c = 0; c < n; ++c) {
        m_width[c] = boundWidth(cols[c]);
        rowBytes += m_width[c];
    }
    m_rows = std::clamp<SQLULEN>(BlockBytes / std::max<SQLULEN>(rowBytes, 1), 16, BlockRows);
    check(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0), SQL_HANDLE_STMT, h,
          "ADODB.Recordset");
    check(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(m_rows), 0), SQL_HANDLE_STMT, h,
          "ADODB.Recordset");
    check(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT, h, "ADODB.Recordset");
    for (size_t c = 0; c < n; ++c) {
        m_buf[c].reset(new char[m_width[c] * m_rows]);
        m_ind[c].resize(m_rows);
        // Dates and times as text too: the driver's date structure has no era, offset or infinity.
        const SQLSMALLINT ctype = cols[c].binary ? SQL_C_BINARY : SQL_C_CHAR;
        check(SQLBindCol(h, SQLUSMALLINT(c + 1), ctype, m_buf[c].get(), SQLLEN(m_width[c]), m_ind[c].data()),
              SQL_HANDLE_STMT, h, "ADODB.Recordset");
    }
}

BlockReader::~BlockReader() {
    SQLFreeStmt(m_h, SQL_UNBIND);
    SQLSetStmtAttr(m_h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
}

bool BlockReader::next(RowStore& store) {
    const size_t n = m_cols.size();
    if (n == 0) return false;
    const SQLRETURN rc = SQLFetch(m_h);
    if (rc == SQL_NO_DATA) return false;
    check(rc, SQL_HANDLE_STMT, m_h, "ADODB.Recordset");
    const SQLULEN fetched = m_fetched;
    RowStore::ChunkBuilder chunk(store, fetched);
    for (size_t c = 0; c < n; ++c) {
        const auto& ind = m_ind[c];
        const SQLLEN room = SQLLEN(m_width[c]) - (m_cols[c].binary ? 0 : 1);
        size_t total = 0;
        for (SQLULEN r = 0; r < fetched; ++r)
            if (ind[r] > 0) total += size_t(std::min(ind[r], room));
        chunk.reserve(c, total);
        m_bytes += total + 4 * fetched;
        for (SQLULEN r = 0; r < fetched; ++r) {
            const SQLLEN len = ind[r];
            const char* p = m_buf[c].get() + r * m_width[c];
            if (len == SQL_NULL_DATA) {
                chunk.addNull(c);
            } else if (len != SQL_NO_TOTAL && len <= room) {
                chunk.add(c, p, size_t(len));
            } else {
                const QByteArray whole = readWhole(m_h, r, c, m_cols[c].binary);
                chunk.add(c, whole.constData(), size_t(whole.size()));
                m_bytes += size_t(whole.size());
            }
        }
    }
    chunk.commit();
    return true;
}

void fetchAll(SQLHSTMT h, const std::vector<ColumnInfo>& cols, RowStore& store) {
    store.reset(cols.size());
    BlockReader reader(h, cols);
    while (reader.next(store)) {}
}

} // namespace ado::detail
