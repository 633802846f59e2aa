#pragma once
// The private objects behind Connection and Recordset.
#include "Ado.h"
#include "OdbcCore.h"
#include "RowStore.h"
#include <QHash>
#include <map>
#include <optional>
#include <set>

namespace ado::detail {

struct Stream;

struct ConnectionImpl {
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool open = false;
    QString given;        // what Open was given
    QString completed;    // the driver's completed string
    int commandTimeout = 30;
    bool timeoutPending = false;  // changed during a transaction: set on the server after it
    int cursorLocation = adUseServer;
    int declareFetch = -1;        // the driver's cursor setting as last given (-1: its own)
    int connectionTimeout = 15;
    bool standardStrings = true;  // standard_conforming_strings of the server
    bool escapeStrings = true;    // the server reads E'...' literals (it has the setting above)
    int transactions = 0;
    bool droppedLost = false;     // closed because the link was lost, not by a caller
    std::set<Stream*> streams;  // results still being read; ended before a disconnect


    ~ConnectionImpl();
    void requireOpen(const char* source) const;
    // Whether the driver reported the link to the server lost; such a connection is closed.
    bool lost() const { return open && connectionLost(dbc); }
    // Releases a lost connection's handle so that it reads, closes and reopens as closed.
    void dropLost();
    void setAutocommit(bool on);
    QString info(SQLUSMALLINT what) const;
    void readStringSetting();
    // The session settings the layer keeps: the statement timeout (when asked), then the
    // string setting, in one exchange.
    void readSettings(bool withTimeout);
    void applyTimeout();
    void applyPendingTimeout();   // after a transaction ends
    // Whether the driver reads the next statement's rows through a cursor of its own (a block
    // at a time) or takes them whole in the same exchange.
    void useCursor(bool on);
    // A literal for the server: apostrophes doubled, backslashes too when the server wants it.
    QString literal(const QString& text) const;
};

struct ColumnInfo {
    QString name;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    int adoType = 0;
    bool binary = false;
    QString baseTable, baseSchema, baseColumn;
};

// Reads a result a block of rows at a time into a RowStore: the columns stay bound to row
// arrays from construction to destruction, so a result can be read whole or a window at a time.
class BlockReader {
public:
    BlockReader(SQLHSTMT h, const std::vector<ColumnInfo>& cols);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;
    // Appends the next block to `store`; false when the result has no more rows.
    bool next(RowStore& store);
    // The bytes the rows read so far hold in the store (a rough measure for windows).
    size_t bytesRead() const { return m_bytes; }

private:
    SQLHSTMT m_h;
    const std::vector<ColumnInfo> m_cols;  // a copy: the recordset that owns the reader moves its own
    std::vector<SQLULEN> m_width;
    // Left uninitialised: the driver writes what a row holds, and untouched pages of wide
    // columns are never faulted in.
    std::vector<std::unique_ptr<char[]>> m_buf;
    SQLULEN m_rows = 0;   // rows per block
    std::vector<std::vector<SQLLEN>> m_ind;
    SQLULEN m_fetched = 0;
    size_t m_bytes = 0;
};

// A result still being read on the server: its statement and the reader bound to it, kept
// while rows remain. The connection ends it before it disconnects.
struct Stream {
    explicit Stream(ConnectionImpl& c);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    void end();          // frees the statement (the driver closes its cursor)
    bool live() const { return conn != nullptr; }
    ConnectionImpl* conn;
    Statement st;
    std::unique_ptr<BlockReader> reader;
};

struct RecordsetImpl {
    std::shared_ptr<ConnectionImpl> conn;
    bool open = false;
    QString source;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    int location = adUseUnspecified;
    std::vector<ColumnInfo> columns;
    QHash<QString, int> byName;           // lower-case name -> index
    RowStore store;
    // Visible rows -> stored rows, made on the first delete; until then every stored row shows.
    bool reordered = false;
    std::vector<quint32> order;
    std::map<std::pair<size_t, int>, Cell> edited;  // stored row, column -> changed value
    long long pos = 0;                    // 0-based current row; == rows() is EOF; -1 is BOF
    // A forward-only, read-only result larger than its first window is read as it is walked:
    // the store then holds the rows from `base` on, and `stream` the rest on the server.
    long long base = 0;
    std::unique_ptr<Stream> stream;
    // Editing
    int editMode = 0;                     // 0 none, 1 editing, 2 adding
    std::vector<std::optional<Cell>> pending;  // per column: set while editing
    // Updating
    QString baseTable;                    // quoted "schema"."table", empty when not one table
    std::vector<int> keyColumns;          // indexes into columns
    std::map<int, Recordset::Listener> listeners;
    int nextListener = 1;

    // The rows known so far (all of them unless streaming).
    long long rows() const { return reordered ? (long long)order.size() : base + (long long)store.rows(); }
    size_t storedRow(long long visible) const { return reordered ? order[size_t(visible)] : size_t(visible - base); }
    bool inWindow(long long visible) const { return visible >= base && visible < rows(); }
    Cell cell(long long visible, int col) const;
    // The same without a copy; nullopt for a NULL. Valid while the row stays read.
    std::optional<QByteArrayView> view(long long visible, int col) const;
    void requireOpen() const;
    void requireCurrent() const;
    void materializeOrder();
    // Streaming: reads the next window (dropping the current one); at the end of the result
    // the stream is closed. needAll() turns a streaming recordset into a buffered one.
    void nextWindow();
    void needAll();
    void requireLiveStream();  // raises when the connection went while the result was read
    bool serverCursor() const { return (location == adUseUnspecified ? conn->cursorLocation : location) != adUseClient; }
    bool streamable() const { return cursorType == adOpenForwardOnly && lockType == adLockReadOnly && serverCursor(); }
};

// Runs r.source on r.conn and reads its rows: all of them, or (window) the first window,
// leaving the rest in r.stream. False when the text returns no rows.
bool readResult(RecordsetImpl& r, bool window);
// Ends every result still being read on the connection (before it disconnects).
void endStreams(ConnectionImpl& c);

int adoTypeOf(SQLSMALLINT sqlType);
QVariant valueOf(const ColumnInfo& c, const Cell& cell);

} // namespace ado::detail
