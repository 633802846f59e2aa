/*
 * Runs a statement, keeps its rows in a local store and lets callers walk, read and change them.
 * Open builds a fresh state through readResult and moves it in; a forward-only, read-only server
 * result may keep a stream, whose later windows replace the stored rows as the walk goes on.
 * Operations that need dropped or unread rows call needAll first, which may run the statement
 * again. Field changes gather in the pending values until Update sends them as one statement, and
 * only after the server accepts it does the local copy change. Listeners are told after moves and
 * changes.
 */
#include "CatalogPath.h"
#include "Quote.h"
#include "Impl.h"
#include "Fetch.h"
#include "ServerText.h"
#include <QDateTime>

namespace ado {
using namespace detail;

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");

[[noreturn]] void noCurrent() {
    throw platform::Error(platform::err::NoCurrentRecord,
                          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                         "Requested operation requires a current record."),
                          kSource);
}

} // namespace

namespace detail {

// A value changed by Update lies in the edited map and hides the stored one, so the map is asked
// first. Its key is the stored row, not the visible one, so deleting an earlier row doesn't shift
// it.
Cell RecordsetImpl::cell(long long visible, int col) const {
    const size_t row = storedRow(visible);
    const auto it = edited.find({row, col});
    if (it != edited.end()) return it->second;
    return store.cell(row, size_t(col));
}

std::optional<QByteArrayView> RecordsetImpl::view(long long visible, int col) const {
    const size_t row = storedRow(visible);
    if (!edited.empty()) {
        const auto it = edited.find({row, col});
        // An entry that holds no value is a column changed to NULL. It must not fall through to
        // the store, which still has the old value.
        if (it != edited.end()) return it->second ? std::optional<QByteArrayView>(*it->second) : std::nullopt;
    }
    if (store.isNull(row, size_t(col))) return std::nullopt;
    return store.view(row, size_t(col));
}

void RecordsetImpl::requireOpen() const {
    if (!open)
        throw platform::Error(platform::err::NotAllowedClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                              kSource);
}

void RecordsetImpl::requireCurrent() const {
    requireOpen();
    if (pos < 0 || pos >= rows()) noCurrent();
}

// Starts as the identity: three stored rows give 0, 1, 2, and deleting the second visible row
// leaves 0, 2. Stored rows are never moved, so keys in the edited map stay right. It relies on
// base being 0, which holds because a result that can be changed is not streamed.
void RecordsetImpl::materializeOrder() {
    if (reordered) return;
    reordered = true;
    order.resize(store.rows());
    for (size_t i = 0; i < order.size(); ++i) order[i] = quint32(i);
}

} // namespace detail

namespace {
void findBaseTable(RecordsetImpl& r);

// The first window of a streamed result: small results are read whole as before, and an
// error in their rows still fails the Open.
constexpr size_t WindowRows = 65536;
// 16 times 2^20 bytes, or 16 MiB. Whichever of the two limits is reached first ends the first
// window.
constexpr size_t WindowBytes = size_t(16) << 20;
// The windows after it.
constexpr size_t StreamRows = 4096;

// The statement's later results, so that an error in a later statement of the text counts.
void finishResult(Stream& s) {
    // The reader's buffers are bound to this result's columns, so it has to go before the
    // statement moves on to a result of another shape.
    s.reader.reset();
    SQLCloseCursor(s.st.h);
    SQLRETURN rc;
    while ((rc = SQLMoreResults(s.st.h)) != SQL_NO_DATA) check(rc, SQL_HANDLE_STMT, s.st.h, "ADODB.Recordset");
}
} // namespace

namespace detail {

// Registration comes last: if allocating the statement throws, the connection's set holds no
// pointer to a half-built object.
Stream::Stream(ConnectionImpl& c) : conn(&c), st(c.dbc) { conn->streams.insert(this); }
Stream::~Stream() { end(); }

// May run twice, first from endStreams and again from the destructor. The null handle and null
// connection make the second run do nothing, and they keep the Statement member from freeing the
// handle again.
void Stream::end() {
    reader.reset();
    if (st.h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, st.h);
    st.h = SQL_NULL_HSTMT;
    if (conn) conn->streams.erase(this);
    conn = nullptr;
}

void endStreams(ConnectionImpl& c) {
    // Works on a copy because end() erases from the connection's set, which would break a loop
    // over the set itself. The Stream objects stay with their recordsets, which notice at their
    // next read that the stream is no longer live.
    const auto streams = c.streams;
    for (Stream* s : streams) s->end();
}

bool readResult(RecordsetImpl& r, bool window) {
    r.stream.reset();
    r.base = 0;
    // A server cursor when asked for (the driver then reads a block at a time, so a result
    // can be walked a window at a time); otherwise the rows come whole with the statement.
    r.conn->useCursor(r.serverCursor());
    // Owned locally until the end, so any exception or early return below frees the statement and
    // takes it off the connection's set.
    auto s = std::make_unique<Stream>(*r.conn);
    ServerText text = serverTextQuery(r.conn, s->st.h, r.source, r.lockType != adLockReadOnly);
    SQLRETURN rc;
    // An empty query with the prepared flag means the statement handle already carries the text
    // and only has to be executed. Otherwise the replacement query is sent, or the caller's source
    // when there is none.
    if (text.query.isEmpty() && text.prepared) {
        rc = SQLExecute(s->st.h);
    } else {
        QByteArray q = utf8(text.query.isEmpty() ? r.source : text.query);
        rc = SQLExecDirectA(s->st.h, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size()));
    }
    // SQL_NO_DATA passes this check: ODBC 3 returns it for an UPDATE or DELETE that touched no
    // row, and a later statement of the text may still return columns.
    check(rc, SQL_HANDLE_STMT, s->st.h, "ADODB.Recordset");
    // The first result that has columns; a text that returns none leaves us closed.
    while (true) {
        // For a text such as an UPDATE followed by a SELECT, the first result has 0 columns and is
        // skipped, and the second is the one read.
        SQLSMALLINT n = 0;
        SQLNumResultCols(s->st.h, &n);
        if (n > 0) break;
        rc = SQLMoreResults(s->st.h);
        if (rc == SQL_NO_DATA) return false;
        check(rc, SQL_HANDLE_STMT, s->st.h, "ADODB.Recordset");
    }
    if (r.lockType == adLockReadOnly) {
        // Described from the result alone: the driver sends no catalogue query of its own.
        r.columns = text.columns.empty() ? describe(s->st.h, false) : std::move(text.columns);
    } else {
        // The base tables and keys of an updatable result come from catalogue queries of the
        // driver's own, with untyped constants: they run with only pg_catalog on the path, so
        // no operator another user created stands in for a built-in one.
        CatalogPath path{Connection(r.conn)};
        r.columns = text.columns.empty() ? describe(s->st.h, true) : std::move(text.columns);
        findBaseTable(r);
    }
    r.byName.clear();
    for (size_t i = 0; i < r.columns.size(); ++i) {
        const QString key = r.columns[i].name.toLower();
        // The first column of a name wins. With id selected from two tables, the name id finds
        // index 0, and the second is reached by its index only.
        if (!r.byName.contains(key)) r.byName.insert(key, int(i));
    }
    r.store.reset(r.columns.size());
    s->reader = std::make_unique<BlockReader>(s->st.h, r.columns);
    bool more = true;
    // The limits are tested between blocks, so a window can end up to one block beyond them.
    // Without a window only the end of the result stops the loop.
    while (more && (!window || (r.store.rows() < WindowRows && s->reader->bytesRead() < WindowBytes)))
        more = s->reader->next(r.store);
    // Moving the pointer leaves the Stream at its address, so the entry in the connection's set
    // stays valid. When everything has been read, the rest of the text is run through here, so its
    // errors surface before the caller sees a result.
    if (more) r.stream = std::move(s);
    else finishResult(*s);
    return true;
}

// Callers make sure that a stream exists. The dead one is dropped before the throw, so it isn't
// read again.
void RecordsetImpl::requireLiveStream() {
    if (stream->live()) return;
    stream.reset();
    throw platform::Error(platform::err::ConnectionClosed, QStringLiteral("The connection of the recordset was closed."),
                          kSource);
}

void RecordsetImpl::nextWindow() {
    if (!stream) return;
    requireLiveStream();
    // Must come before the store is emptied, since rows() is base plus the stored rows. With base
    // 0 and 65536 rows stored, the next window starts at 65536; after the reset the sum would be
    // 0.
    base = rows();
    store.reset(columns.size());
    try {
        bool more = true;
        while (more && store.rows() < StreamRows) more = stream->reader->next(store);
        if (!more) {
            finishResult(*stream);
            stream.reset();
        }
    } catch (...) {
        stream.reset();
        throw;
    }
}

// Has three cases: nothing to do when the result is already whole, reading on when the first row
// is still stored, and running the statement again when it isn't. The last sees the data as it is
// now, so values and row count can differ from the first run.
void RecordsetImpl::needAll() {
    if (!stream && base == 0) return;
    if (base == 0) {
        // every row from the first is still here: read the rest
        requireLiveStream();
        try {
            while (stream->reader->next(store)) {}
            finishResult(*stream);
            stream.reset();
        } catch (...) {
            stream.reset();
            throw;
        }
        return;
    }
    // Rows already passed were dropped: the statement runs again, read whole.
    const long long keep = pos;
    readResult(*this, false);
    // The second run may return fewer rows. With the position at 70000 and only 69000 rows now, it
    // becomes 69000, which is EOF.
    pos = std::min(keep, rows());
}

} // namespace detail

Recordset::Recordset() : d(std::make_shared<RecordsetImpl>()) {}

namespace {
// The copy lets a listener add or remove listeners while the loop runs. One removed during the
// loop is still called in this round.
void notify(const std::shared_ptr<RecordsetImpl>& d, int reason) {
    if (d->listeners.empty()) return;
    Recordset self(d);  // listeners see the same object
    const auto copy = d->listeners;
    for (const auto& [id, l] : copy) l(reason, self);
}

// The one table all columns come from, and its key columns, for generated changes.
void findBaseTable(RecordsetImpl& r) {
    QString table, schema;
    for (const auto& c : r.columns) {
        // A computed column has no base column. Leaving baseTable empty is what makes later
        // changes be refused, as it also does for columns from two tables.
        if (c.baseTable.isEmpty() || c.baseColumn.isEmpty()) return;
        if (table.isEmpty()) { table = c.baseTable; schema = c.baseSchema; }
        else if (c.baseTable != table || c.baseSchema != schema) return;
    }
    if (table.isEmpty()) return;
    r.baseTable = (schema.isEmpty() ? QString() : quoteIdent(schema) + QLatin1Char('.')) + quoteIdent(table);
    Statement st(r.conn->dbc);
    const QByteArray s = utf8(schema), t = utf8(table);
    if (ok(SQLPrimaryKeysA(st.h, nullptr, 0, schema.isEmpty() ? nullptr : (SQLCHAR*)s.data(), SQL_NTS, (SQLCHAR*)t.data(),
                           SQL_NTS))) {
        SQLCHAR col[512];
        SQLLEN ind = 0;
        // Column 4 of the SQLPrimaryKeys result is the key column's name. Each row of that result
        // is one column of the key, so a key of two columns gives two rows.
        SQLBindCol(st.h, 4, SQL_C_CHAR, col, sizeof col, &ind);
        QStringList keys;
        while (ok(SQLFetch(st.h))) keys << QString::fromUtf8(reinterpret_cast<char*>(col));
        for (const QString& k : keys) {
            int found = -1;
            for (size_t i = 0; i < r.columns.size(); ++i)
                if (r.columns[i].baseColumn == k) found = int(i);
            // A key column the query left out: fall back to matching on every column.
            if (found < 0) { r.keyColumns.clear(); return; }
            r.keyColumns.push_back(found);
        }
    }
}
} // namespace

// Adjusts the cursor and lock types to those supported, then reads into a separate state object.
// If the text returns no columns, the recordset stays closed without an error.
void Recordset::Open(const QString& source, const Connection& conn, int cursorType, int lockType) {
    if (d->open)
        throw platform::Error(platform::err::NotAllowedOpen, QStringLiteral("Operation is not allowed when the object is open."),
                              kSource);
    auto c = conn.impl();
    c->requireOpen("ADODB.Recordset");
    // Dynamic cursors and pessimistic locks come down to what the driver really gives: a
    // static snapshot with optimistic changes.
    if (cursorType == adOpenUnspecified) cursorType = adOpenForwardOnly;
    if (cursorType == adOpenDynamic) cursorType = adOpenKeyset;
    if (lockType == adLockUnspecified) lockType = adLockReadOnly;
    if (lockType == adLockPessimistic) lockType = adLockOptimistic;
    // Built aside and moved in only when complete: a failure leaves the listeners in place.
    auto fresh = std::make_shared<RecordsetImpl>();
    fresh->conn = c;
    fresh->source = source;
    fresh->cursorType = cursorType;
    fresh->lockType = lockType;
    fresh->location = d->location;
    if (!readResult(*fresh, fresh->streamable())) return;
    fresh->open = true;
    fresh->pos = 0;
    // The listeners belong to the recordset and not to one result, so they and the id counter are
    // carried over. Otherwise an id given out before could later name another listener.
    fresh->listeners = std::move(d->listeners);
    fresh->nextListener = d->nextListener;
    *d = std::move(*fresh);
}

// The state is replaced as a whole, which also ends a running stream. Listeners, their id counter
// and the cursor location are saved around it, and the listeners are told last, when they already
// see a closed object.
void Recordset::Close() {
    d->requireOpen();
    auto listeners = std::move(d->listeners);
    const int next = d->nextListener;
    const int location = d->location;
    *d = RecordsetImpl{};
    d->listeners = std::move(listeners);
    d->nextListener = next;
    d->location = location;
    notify(d, adRsnClose);
}

void Recordset::Requery() {
    d->requireOpen();
    const QString source = d->source;
    Connection c(d->conn);
    const int ct = d->cursorType, lt = d->lockType, location = d->location;
    // Open refuses an open object, so the flag is cleared first. If Open then fails, the recordset
    // is left closed.
    d->open = false;
    d->location = location;
    Open(source, c, ct, lt);
    notify(d, adRsnRequery);
}

int Recordset::State() const { return d->open ? adStateOpen : adStateClosed; }

bool Recordset::BOF() const {
    d->requireOpen();
    return d->rows() == 0 || d->pos < 0;
}

// MoveNext and Move fetch the next window before the position can rest at the end of a streamed
// one, so a position equal to rows() means the real end. An empty result is at BOF and EOF at
// once.
bool Recordset::EOF_() const {
    d->requireOpen();
    return d->rows() == 0 || d->pos >= d->rows();
}

void Recordset::MoveFirst() {
    d->requireOpen();
    // A forward-only result that has dropped rows runs again, as such cursors do.
    if (d->base > 0) readResult(*d, true);
    d->pos = 0;
    notify(d, adRsnMove);
}

// From BOF, position -1, this goes to the first row. Stepping off the last row is allowed and
// gives EOF; a further step raises.
void Recordset::MoveNext() {
    d->requireOpen();
    if (d->pos >= d->rows()) noCurrent();
    ++d->pos;
    // The position now equals the start of the coming window, so it names that window's first row,
    // or EOF if no rows are left.
    if (d->pos == d->rows() && d->stream) d->nextWindow();
    notify(d, adRsnMove);
}

void Recordset::MovePrevious() {
    d->requireOpen();
    d->needAll();
    if (d->pos < 0) noCurrent();
    // With 10 rows, EOF is position 10 and this goes to 9, the last row. From 0 it goes to -1,
    // which is BOF, and another call raises.
    d->pos = std::min(d->pos, d->rows()) - 1;
    notify(d, adRsnMove);
}

void Recordset::MoveLast() {
    d->requireOpen();
    d->needAll();
    d->pos = d->rows() == 0 ? 0 : d->rows() - 1;
    notify(d, adRsnMove);
}

// Forward on a stream, windows are read and dropped until the target is reached. With 65536 rows
// known and position 65000, Move(1000) aims at 66000: the next window starts at 65536 and holds
// it, or the position stops at EOF if the result ends earlier.
void Recordset::Move(long long n) {
    d->requireOpen();
    if (n == 0) return;
    if (n > 0 && d->stream) {
        if (d->pos >= d->rows()) noCurrent();
        const long long target = d->pos + n;
        while (target >= d->rows() && d->stream) d->nextWindow();
        d->pos = std::min(target, d->rows());
        notify(d, adRsnMove);
        return;
    }
    if (n < 0) d->needAll();
    // Stops at BOF or EOF: from position 3, Move(-5) gives -2, which becomes -1. The error test
    // comes before the position is stored, so a refused move leaves it unchanged.
    const long long target = std::clamp(d->pos + n, -1LL, d->rows());
    if ((n > 0 && d->pos >= d->rows()) || (n < 0 && d->pos < 0)) noCurrent();
    d->pos = target;
    notify(d, adRsnMove);
}

// Needs the whole result, so on a stream this reads the rest, or runs the statement again when
// rows were dropped.
long long Recordset::RecordCount() const {
    d->requireOpen();
    d->needAll();
    return d->rows();
}

// Counts from 1, so position 0 gives 1. An empty result reports adPosBOF.
long long Recordset::AbsolutePosition() const {
    d->requireOpen();
    if (d->rows() == 0 || d->pos < 0) return adPosBOF;
    if (d->pos >= d->rows()) return adPosEOF;
    return d->pos + 1;
}

void Recordset::setAbsolutePosition(long long p) {
    d->requireOpen();
    d->needAll();
    if (p < 1 || p > d->rows())
        throw platform::Error(platform::err::InvalidArgument,
                              QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."),
                              kSource);
    d->pos = p - 1;
    notify(d, adRsnMove);
}

int Recordset::FieldCount() const {
    d->requireOpen();
    return int(d->columns.size());
}

Field Recordset::Fields(int index) const {
    d->requireOpen();
    if (index < 0 || index >= int(d->columns.size()))
        throw platform::Error(platform::err::ItemNotFound,
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                              kSource);
    return Field(d, index);
}

Field Recordset::Fields(const QString& name) const {
    d->requireOpen();
    const auto it = d->byName.constFind(name.toLower());
    if (it == d->byName.constEnd())
        throw platform::Error(platform::err::ItemNotFound,
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                              kSource);
    return Field(d, *it);
}

QString Recordset::Source() const { return d->source; }
int Recordset::CursorLocation() const { return d->location; }
void Recordset::setCursorLocation(int location) {
    if (d->open)
        throw platform::Error(platform::err::NotAllowedOpen, QStringLiteral("Operation is not allowed when the object is open."),
                              kSource);
    // Any other value becomes unspecified, and then the connection's own location decides.
    d->location = location == adUseClient || location == adUseServer ? location : adUseUnspecified;
}
int Recordset::CursorType() const { return d->cursorType; }
int Recordset::LockType() const { return d->lockType; }

Connection Recordset::ActiveConnection() const {
    return d->conn ? Connection(d->conn) : Connection();
}

bool Recordset::Supports(int option) const {
    if (!d->open) return false;
    const bool updatable = d->lockType != adLockReadOnly && !d->baseTable.isEmpty();
    switch (option) {
    case adAddNew:
    case adDelete:
    case adUpdate: return updatable;
    case adMovePrevious:
    case adBookmark:
    case adApproxPosition:
    case adHoldRecords: return d->cursorType != adOpenForwardOnly;
    case adResync: return false;
    default: return false;
    }
}

long long Recordset::rowCount() const {
    if (!d->open) return 0;
    d->needAll();
    return d->rows();
}
// Unlike rowCount, doesn't read the rest of a stream that still holds its first row; it gives the
// rows known so far.
long long Recordset::rowsFetched() const {
    if (!d->open) return 0;
    if (d->base > 0) d->needAll();   // a walk dropped the first rows: read again whole
    return d->rows();
}
bool Recordset::moreRows() const { return d->open && d->stream != nullptr; }
// Appends to the store instead of replacing it, so row numbers already in use stay valid. Whole
// blocks are read: asking for 100 with blocks of 64 rows adds 128, and the return value is the
// number really added.
long long Recordset::fetchMore(long long rows) {
    if (!d->open || !d->stream) return 0;
    if (d->base > 0) {
        d->needAll();
        return 0;
    }
    d->requireLiveStream();
    const long long before = d->rows();
    try {
        bool more = true;
        while (more && d->rows() - before < rows) more = d->stream->reader->next(d->store);
        if (!more) {
            finishResult(*d->stream);
            d->stream.reset();
        }
    } catch (...) {
        d->stream.reset();
        throw;
    }
    return d->rows() - before;
}
// A row outside the stored window makes the whole result be read. The caller must pass a row that
// exists, as it isn't checked again afterwards.
bool Recordset::cellIsNull(long long row, int col) const {
    if (!d->inWindow(row)) d->needAll();
    return !d->cell(row, col).has_value();
}
QString Recordset::cellText(long long row, int col) const {
    if (!d->inWindow(row)) d->needAll();
    const auto c = d->view(row, col);
    if (!c) return {};
    // Binary values show as hex digits, so the bytes 01 and FF give 01ff.
    return d->columns[size_t(col)].binary ? QString::fromLatin1(c->toByteArray().toHex()) : QString::fromUtf8(*c);
}
QVariant Recordset::cellValue(long long row, int col) const {
    if (!d->inWindow(row)) d->needAll();
    return valueOf(d->columns[size_t(col)], d->cell(row, col));
}

int Recordset::addListener(Listener l) {
    // The counter only grows and survives Open and Close, so an id isn't given out twice.
    const int id = d->nextListener++;
    d->listeners.emplace(id, std::move(l));
    return id;
}

void Recordset::removeListener(int id) { d->listeners.erase(id); }

int Recordset::EditMode() const { return d->editMode; }
QString Recordset::BaseTable() const { return d->baseTable; }

// ---- Fields ----

QString Field::Name() const { return r->columns[size_t(i)].name; }

namespace {
// A pending value comes first, then the current row. While adding, a column not yet set reads as
// NULL and no current row is needed, so a row can be added to an empty result.
Cell currentCell(const RecordsetImpl& r, int i) {
    if (r.editMode && r.pending[size_t(i)]) return *r.pending[size_t(i)];
    if (r.editMode == 2) return std::nullopt;
    r.requireCurrent();
    return r.cell(r.pos, i);
}
} // namespace

QVariant Field::Value() const { return valueOf(r->columns[size_t(i)], currentCell(*r, i)); }
bool Field::IsNull() const { return !currentCell(*r, i).has_value(); }
QString Field::Text() const {
    const Cell c = currentCell(*r, i);
    return c ? QString::fromUtf8(*c) : QString();
}
// Gives a view without a copy, so it lasts only as long as the pending value, edited value or
// stored row it points into. Moving to another window ends it.
QByteArrayView Field::Bytes() const {
    auto viewOf = [](const Cell& c) { return c ? QByteArrayView(*c) : QByteArrayView(); };
    if (r->editMode && r->pending[size_t(i)]) return viewOf(*r->pending[size_t(i)]);
    if (r->editMode == 2) return {};
    r->requireCurrent();
    const size_t row = r->storedRow(r->pos);
    if (!r->edited.empty()) {
        const auto it = r->edited.find({row, i});
        if (it != r->edited.end()) return viewOf(it->second);
    }
    return r->store.view(row, size_t(i));
}
int Field::Type() const { return r->columns[size_t(i)].adoType; }
long long Field::DefinedSize() const { return (long long)r->columns[size_t(i)].size; }
long long Field::ActualSize() const {
    const Cell c = currentCell(*r, i);
    return c ? c->size() : 0;
}
int Field::Precision() const { return int(r->columns[size_t(i)].size); }
int Field::NumericScale() const { return r->columns[size_t(i)].digits; }

void Field::setValue(const QVariant& v) {
    r->requireOpen();
    if (r->lockType == adLockReadOnly || r->baseTable.isEmpty())
        throw platform::Error(platform::err::NotSupported,
                              QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                                             "provider, or of the selected locktype."),
                              kSource);
    // The first value set starts the edit. The row check comes before the mode changes, so a
    // failure at EOF leaves no edit open. After AddNew the mode is already 2 and this is skipped.
    if (r->editMode == 0) {
        r->requireCurrent();
        r->editMode = 1;
        r->pending.assign(r->columns.size(), std::nullopt);
    }
    Cell c;
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::QByteArray: c = v.toByteArray(); break;
        case QMetaType::Bool: c = QByteArray(v.toBool() ? "1" : "0"); break;
        case QMetaType::QDate: c = v.toDate().toString(Qt::ISODate).toUtf8(); break;
        case QMetaType::QTime: c = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8(); break;
        case QMetaType::QDateTime: c = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8(); break;
        default: c = v.toString().toUtf8(); break;
        }
    }
    // Two levels of optional: the outer one is now set even when c is empty. So a column set to
    // NULL is written as NULL, while one never set is left out of the statement.
    r->pending[size_t(i)] = c;
}

// ---- Changes ----

namespace {
void requireUpdatable(const RecordsetImpl& r) {
    r.requireOpen();
    if (r.lockType == adLockReadOnly || r.baseTable.isEmpty())
        throw platform::Error(platform::err::NotSupported,
                              QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                                             "provider, or of the selected locktype."),
                              kSource);
}

QString literalOf(const RecordsetImpl& r, int col, const Cell& c) {
    if (!c) return QStringLiteral("NULL");
    // The bytes 01 and FF become the text \x01ff, PostgreSQL's hex form for bytea. The
    // connection's literal() takes care of the backslash.
    if (r.columns[size_t(col)].binary) return r.conn->literal(QStringLiteral("\\x") + QString::fromLatin1(c->toHex()));
    return r.conn->literal(QString::fromUtf8(*c));
}

// WHERE clause naming the current row by its key columns, or every column without a key.
QString rowCondition(const RecordsetImpl& r) {
    QStringList parts;
    auto add = [&](int col) {
        // Reads the values as last known, with earlier updates but without the pending ones. When
        // a key changes from 5 to 7, the condition must still look for 5.
        const Cell c = r.cell(r.pos, col);
        const QString name = quoteIdent(r.columns[size_t(col)].baseColumn);
        // In SQL a comparison with NULL is never true, so an equals sign would miss the row.
        parts << (c ? name + QStringLiteral(" = ") + literalOf(r, col, c) : name + QStringLiteral(" IS NULL"));
    };
    if (!r.keyColumns.empty())
        for (int k : r.keyColumns) add(k);
    else
        for (int k = 0; k < int(r.columns.size()); ++k) add(k);
    return parts.join(QStringLiteral(" AND "));
}

// Runs a change that must touch exactly one row; anything else is undone and raised.
void changeOneRow(RecordsetImpl& r, const QString& sql) {
    Connection c(r.conn);
    c.BeginTrans();
    long long n = 0;
    try {
        n = c.Execute(sql);
    } catch (...) {
        c.RollbackTrans();
        throw;
    }
    // Without a key, two identical rows both match, n is 2, and the change is rolled back instead
    // of altering both. An n of 0 means that the row is gone or its values have changed on the
    // server.
    if (n != 1) {
        c.RollbackTrans();
        throw platform::Error(platform::err::RowNotFound,
                              n == 0 ? QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                                                      "since it was last read.")
                                     : QStringLiteral("Key value for this row was changed or deleted at the data store. "
                                                      "The local row is now deleted: %1 rows match it, none was changed.").arg(n),
                              kSource);
    }
    c.CommitTrans();
}
} // namespace

void Recordset::AddNew() {
    requireUpdatable(*d);
    // An unfinished edit is discarded, and listeners hear of that first. The position isn't
    // touched, so cancelling the new row returns to the row that was current.
    if (d->editMode) CancelUpdate();
    d->editMode = 2;
    d->pending.assign(d->columns.size(), std::nullopt);
    notify(d, adRsnAddNew);
}

void Recordset::Update() {
    requireUpdatable(*d);
    if (d->editMode == 0) return;
    QStringList names, values, sets;
    for (int c = 0; c < int(d->columns.size()); ++c) {
        // Columns not set are left out, so an INSERT lets the server use its defaults and an
        // UPDATE writes only what changed.
        if (!d->pending[size_t(c)]) continue;
        const QString name = quoteIdent(d->columns[size_t(c)].baseColumn);
        const QString lit = literalOf(*d, c, *d->pending[size_t(c)]);
        names << name;
        values << lit;
        sets << name + QStringLiteral(" = ") + lit;
    }
    if (d->editMode == 2) {
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->baseTable)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d->baseTable, names.join(QStringLiteral(", ")),
                                                                                       values.join(QStringLiteral(", ")));
        // If this throws, the edit mode and pending values stay as they are, so the caller can
        // correct a value and try again or cancel.
        changeOneRow(*d, sql);
        std::vector<Cell> row(d->columns.size());
        for (size_t c = 0; c < row.size(); ++c)
            if (d->pending[c]) row[c] = *d->pending[c];
        d->store.appendRow(row);
        // Once rows have been deleted, the order list must learn of the new row too. With order 0,
        // 2 over three stored rows, the new one is stored as 3 and the list becomes 0, 2, 3, so
        // the position is 2.
        if (d->reordered) d->order.push_back(quint32(d->store.rows() - 1));
        d->pos = d->rows() - 1;
    } else if (!sets.isEmpty()) {
        changeOneRow(*d, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(d->baseTable, sets.join(QStringLiteral(", ")), rowCondition(*d)));
        // The store isn't rewritten; the new values are laid over it, and the next WHERE clause is
        // built from them.
        const size_t row = d->storedRow(d->pos);
        for (int c = 0; c < int(d->columns.size()); ++c)
            if (d->pending[size_t(c)]) d->edited[{row, c}] = *d->pending[size_t(c)];
    }
    d->editMode = 0;
    d->pending.clear();
    notify(d, adRsnUpdate);
}

void Recordset::CancelUpdate() {
    d->requireOpen();
    d->editMode = 0;
    d->pending.clear();
    notify(d, adRsnUndoUpdate);
}

void Recordset::Delete() {
    requireUpdatable(*d);
    d->requireCurrent();
    changeOneRow(*d, QStringLiteral("DELETE FROM %1 WHERE %2").arg(d->baseTable, rowCondition(*d)));
    // The server is changed first, so a refused delete leaves the local rows alone. The order list
    // must exist before a row can be taken out of it. The position keeps its number and so names
    // the following row, or EOF after the last.
    d->materializeOrder();
    d->order.erase(d->order.begin() + d->pos);
    notify(d, adRsnDelete);
}

} // namespace ado
