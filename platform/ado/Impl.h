#pragma once
// The private objects behind Connection and Recordset.
#include "Ado.h"
#include "OdbcCore.h"
#include "RowStore.h"
#include <QHash>
#include <map>
#include <optional>

namespace ado::detail {

struct ConnectionImpl {
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool open = false;
    QString given;        // what Open was given
    QString completed;    // the driver's completed string
    int commandTimeout = 30;
    int connectionTimeout = 15;
    bool standardStrings = true;  // standard_conforming_strings of the server
    bool escapeStrings = true;    // the server reads E'...' literals (it has the setting above)
    int transactions = 0;
    bool droppedLost = false;     // closed because the link was lost, not by a caller

    ~ConnectionImpl();
    void requireOpen(const char* source) const;
    // Whether the driver reported the link to the server lost; such a connection is closed.
    bool lost() const { return open && connectionLost(dbc); }
    // Releases a lost connection's handle so that it reads, closes and reopens as closed.
    void dropLost();
    void setAutocommit(bool on);
    QString info(SQLUSMALLINT what) const;
    void readStringSetting();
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

struct RecordsetImpl {
    std::shared_ptr<ConnectionImpl> conn;
    bool open = false;
    QString source;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    std::vector<ColumnInfo> columns;
    QHash<QString, int> byName;           // lower-case name -> index
    RowStore store;
    // Visible rows -> stored rows, made on the first delete; until then every stored row shows.
    bool reordered = false;
    std::vector<quint32> order;
    std::map<std::pair<size_t, int>, Cell> edited;  // stored row, column -> changed value
    long long pos = 0;                    // 0-based current row; == rows() is EOF; -1 is BOF
    // Editing
    int editMode = 0;                     // 0 none, 1 editing, 2 adding
    std::vector<std::optional<Cell>> pending;  // per column: set while editing
    // Updating
    QString baseTable;                    // quoted "schema"."table", empty when not one table
    std::vector<int> keyColumns;          // indexes into columns
    std::map<int, Recordset::Listener> listeners;
    int nextListener = 1;

    long long rows() const { return reordered ? (long long)order.size() : (long long)store.rows(); }
    size_t storedRow(long long visible) const { return reordered ? order[size_t(visible)] : size_t(visible); }
    Cell cell(long long visible, int col) const;
    void requireOpen() const;
    void requireCurrent() const;
    void materializeOrder();
};

int adoTypeOf(SQLSMALLINT sqlType);
QVariant valueOf(const ColumnInfo& c, const Cell& cell);

} // namespace ado::detail
