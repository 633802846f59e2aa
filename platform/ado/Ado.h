#pragma once
// The database access layer: Connection, Recordset and Field with the ADO shape the windows
// were written against, on unixODBC and the PostgreSQL ODBC driver underneath. No window
// includes the ODBC headers; every failure is raised as platform::Error.
//
// Connection and Recordset are references: copies share one object, as the windows and the
// plug-ins hand them to each other.
#include "platform/err/Err.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

enum CursorType : int { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType : int { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };
// Where a result is kept: a server cursor read a block at a time (a forward-only, read-only
// result is then read as it is walked), or the client, which takes the whole result in one
// exchange at Open. A recordset takes its connection's unless it is given one.
enum CursorLocationEnum : int { adUseUnspecified = 0, adUseServer = 2, adUseClient = 3 };
enum PositionEnum : int { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum CursorOption : int {
    adAddNew = 0x1000400, adDelete = 0x1000800, adUpdate = 0x1008000, adMovePrevious = 0x200,
    adBookmark = 0x2000, adApproxPosition = 0x4000, adResync = 0x20000, adHoldRecords = 0x100,
};
// Field types in the ADO numbering, mapped from the ODBC SQL types in one table (Ado.cpp).
enum DataType : int {
    adEmpty = 0, adTinyInt = 16, adSmallInt = 2, adInteger = 3, adBigInt = 20, adUnsignedTinyInt = 17,
    adSingle = 4, adDouble = 5, adCurrency = 6, adDecimal = 14, adNumeric = 131, adBoolean = 11,
    adDate = 7, adDBDate = 133, adDBTime = 134, adDBTimeStamp = 135, adGUID = 72,
    adChar = 129, adWChar = 130, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
    adBinary = 128, adVarBinary = 204, adLongVarBinary = 205,
};
// Change-complete notifications of a recordset, as its listeners receive them.
enum EventReason : int { adRsnAddNew = 1, adRsnDelete = 2, adRsnUpdate = 3, adRsnUndoUpdate = 4, adRsnMove = 10, adRsnRequery = 7, adRsnClose = 9 };

class Recordset;
namespace detail { struct ConnectionImpl; struct RecordsetImpl; }

// Values in connection strings: brace-quoted when they hold ; { or } (a closing brace doubled).
QString connectionValue(const QString& value);
// A password value: always braced, since the driver decodes + and %xx in an unbraced one.
QString connectionPassword(const QString& value);
// The pair that names the user: "UID=name", or for a name the driver's UID cannot carry
// (a ';', a leading '{', blanks at an end) the client library's own option.
QString connectionUser(const QString& user);
// Looks a key up in a KEY=value;... string ignoring case; braces removed; an unbraced value
// %xx-decoded (and a password's + read as a blank, as the driver writes it).
QString connectionStringValue(const QString& connectString, const QString& key);
// The string with the values of PWD and PASSWORD replaced by "******", whatever their encoding.
QString maskConnectionString(const QString& connectString);

// Tells the one query a statement text holds, without a final ';', or nothing when it holds
// more or another kind of statement. Set once by the program, which owns the SQL tokenizer;
// the date and time columns of such a query's results are written by the server itself.
using SubqueryCheck = std::function<std::optional<QString>(const QString& text, bool standardStrings)>;
void SetSubqueryCheck(SubqueryCheck check);

class Connection {
public:
    Connection();
    explicit Connection(std::shared_ptr<detail::ConnectionImpl> impl) : d(std::move(impl)) {}

    void Open(const QString& connectString);
    void Close();
    int State() const;
    bool IsOpen() const { return State() == adStateOpen; }
    // Whether the driver reported the link to the server lost (the server restarted, the
    // session was ended): the connection then reads closed until it is opened again.
    bool LinkLost() const;

    // Runs a statement and drops whatever it returns; the rows it changed, -1 when unknown.
    long long Execute(const QString& sql);

    // After Open: the driver's completed connection string; before: what Open was given.
    QString ConnectionString() const;
    // A key of the completed string (case ignored, value decoded).
    QString ConnectionValue(const QString& key) const;
    QString Version() const;                    // the version of the driver manager underneath
    QVariant Property(const QString& name) const; // "DBMS VERSION", "DBMS Name", "Driver Name", ...

    // Whether the server reads backslashes in literals as ordinary characters; read at Open
    // and again by RefreshSettings (a statement of the user's may have changed it).
    bool StandardConformingStrings() const;
    void RefreshSettings();

    // The session's statement timeout: set on the server when it changes (and at Open), not
    // around each statement. 0 leaves the server's own setting.
    int CommandTimeout() const;
    void setCommandTimeout(int seconds);
    // The cursor location of the recordsets opened on this connection (adUseServer unless set).
    int CursorLocation() const;
    void setCursorLocation(int location);
    int ConnectionTimeout() const;
    void setConnectionTimeout(int seconds);

    // Transactions for the layer's own checked changes and for callers that need them.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    bool operator==(const Connection& o) const { return d == o.d; }

    std::shared_ptr<detail::ConnectionImpl> impl() const { return d; }

private:
    std::shared_ptr<detail::ConnectionImpl> d;
};

class Field {
public:
    QString Name() const;
    // NULL is a null QVariant; text is never null. Integers come as qlonglong or int, floats as
    // double, numeric, dates, times and timestamps as the server's text (era, offset, infinity
    // and all), booleans as bool, binary as QByteArray.
    QVariant Value() const;
    bool IsNull() const;
    // The value as the server sent it (numbers and dates keep their text, "" for NULL).
    QString Text() const;
    // The same as UTF-8 bytes where the recordset keeps them, without a copy: for readers of
    // many rows. Valid until the recordset moves or changes; empty for NULL (IsNull tells).
    QByteArrayView Bytes() const;
    int Type() const;
    long long DefinedSize() const;
    long long ActualSize() const;
    int Precision() const;
    int NumericScale() const;
    // Set the value of the current row while editing (after AddNew, or on an updatable recordset).
    void setValue(const QVariant& v);

private:
    friend class Recordset;
    Field(std::shared_ptr<detail::RecordsetImpl> r, int index) : r(std::move(r)), i(index) {}
    std::shared_ptr<detail::RecordsetImpl> r;
    int i;
};

class Recordset {
public:
    Recordset();
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> impl) : d(std::move(impl)) {}

    // Runs `source` on `conn`. A statement that returns no rows leaves the recordset closed.
    void Open(const QString& source, const Connection& conn,
              int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly);
    void Close();
    void Requery();
    int State() const;
    bool IsOpen() const { return State() == adStateOpen; }

    bool BOF() const;
    bool EOF_() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(long long n);

    long long RecordCount() const;          // every row is on the client, so always known
    long long AbsolutePosition() const;     // 1-based, or adPosBOF / adPosEOF
    void setAbsolutePosition(long long pos);

    int FieldCount() const;
    Field Fields(int index) const;
    Field Fields(const QString& name) const; // case ignored; raises 3265 when absent
    Field operator[](int index) const { return Fields(index); }
    Field operator[](const QString& name) const { return Fields(name); }

    QString Source() const;
    // Set before Open; adUseUnspecified (the default) takes the connection's.
    int CursorLocation() const;
    void setCursorLocation(int location);
    int CursorType() const;
    int LockType() const;
    Connection ActiveConnection() const;
    bool Supports(int option) const;

    // Changes through generated statements on the one table the rows come from. The row is
    // identified by the original values of its key columns (all columns when there is no key),
    // and exactly one row must change, else nothing changes and 0x80040E38 is raised.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;                    // 0 none, 1 in progress, 2 adding
    QString BaseTable() const;               // "schema"."table" the changes go to, "" when none

    // Change-complete notifications (reason, the recordset), delivered before the call returns.
    using Listener = std::function<void(int reason, Recordset& rs)>;
    int addListener(Listener l);
    void removeListener(int id);

    // Direct access for views that page through the client buffer without moving the cursor.
    // rowCount() reads the whole result first; a view that shows rows as they arrive asks
    // rowsFetched() (the rows on the client from the first on), moreRows() (whether the server
    // has more) and fetchMore(n) (reads up to n more, keeping those read; the rows that came).
    long long rowCount() const;
    long long rowsFetched() const;
    bool moreRows() const;
    long long fetchMore(long long rows);
    bool cellIsNull(long long row, int col) const;
    QString cellText(long long row, int col) const;
    QVariant cellValue(long long row, int col) const;

    bool operator==(const Recordset& o) const { return d == o.d; }
    explicit operator bool() const { return bool(d); }

private:
    std::shared_ptr<detail::RecordsetImpl> d;
};

} // namespace ado
