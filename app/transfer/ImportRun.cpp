#include "ImportRun.h"
#include "ImportFile.h"
#include "ImportStatements.h"
#include "Status.h"
#include "Statements.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace transfer {

namespace {
// Error numbers of refusals that are not the server's: the file ended inside a record, and a
// record the format or the encoding has no place for.
constexpr qint32 kPastEndOfFile = 62;
constexpr qint32 kBadRecord = 5;

QString label(const char* text) { return QString::fromLatin1(text).leftJustified(10, QLatin1Char(' ')); }

QElapsedTimer& clock() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}
} // namespace

ImportRun::ImportRun(ImportJob job, QObject* parent) : QObject(parent), m_job(std::move(job)) {}

void ImportRun::run() {
    const int columns = int(m_job.columns.size());
    ImportFile file;
    if (!file.open(m_job.file))
        throw platform::Error(platform::err::FileNotFound, file.errorString(), QStringLiteral("frmImport"));
    ImportDecoder decoder(m_job.encoding);
    if (!decoder.isValid())
        throw platform::Error(platform::err::InvalidArgument, QStringLiteral("Unknown encoding: ") + m_job.encoding,
                              QStringLiteral("frmImport"));
    decoder.setConvertValueMarks(m_job.format.valueMarkTo.has_value());
    ImportFormat& f = m_job.format;
    f.valueMark = decoder.valueMark();
    // Multi-row VALUES came with 8.2; older servers get one statement per record.
    m_batches = basGlobal::gServerProfile.atLeast(8, 2);
    m_arrays = ArrayBatches();
    if (m_arrays) m_castTypes = ColumnCastTypes(m_job.table, m_job.columns);
    m_bytesTotal = file.size();
    m_batchLimit = std::max(1, batchRows);

    ImportFile::Line line;
    bool atEnd = false;
    while (!m_stopRequested) {
        if (!file.next(line)) {
            atEnd = true;
            break;
        }
        const qint64 first = line.number;
        bool invalid = false;
        QString text = decoder.decode(line.bytes, &invalid);
        line.bytes.clear();  // decoded: a long line's bytes are not kept beside its text
        if (first == 1 && decoder.isUtf8() && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        RecordCheck check = CheckRecord(text, f, columns);
        bool pastEnd = false;
        while (check.state == RecordCheck::NeedMore) {
            const QByteArray ending = line.ending;
            if (!file.next(line)) {
                pastEnd = true;
                break;
            }
            bool bad = false;
            // appended piece by piece: a long line is not copied into a joined temporary first
            const QString more = decoder.decode(line.bytes, &bad);
            line.bytes.clear();
            text += QLatin1String(ending);
            text += more;
            invalid = invalid || bad;
            check = CheckRecord(text, f, columns);
        }
        m_bytesRead = file.position();

        // A refused record's block counts the records inserted before it: send those first.
        const auto refuse = [this](auto&& write) {
            drain();
            write();
        };
        if (pastEnd) {
            refuse([&] { recordError(kPastEndOfFile, QStringLiteral("Input past end of file"), text, first); });
        } else if (check.state != RecordCheck::Complete) {
            refuse([&] { parseError(CheckMessage(check, f), check.expected, check.found, text, first); });
        } else if (invalid) {
            refuse([&] {
                recordError(kBadRecord, QStringLiteral("The record holds bytes that are not ") + decoder.name() +
                                            QStringLiteral(" text, or a NUL."), text, first);
            });
        } else {
            QString why;
            std::optional<QStringList> values = SplitRecord(text, f, columns, &why);
            if (!values) {
                refuse([&] { recordError(kBadRecord, why, text, first); });
            } else if (std::all_of(values->begin(), values->end(), [](const QString& v) { return v.isEmpty(); })) {
                refuse([&] { recordError(kBadRecord, QStringLiteral("The record holds no values to import."), text, first); });
            } else {
                QByteArray filled(columns, '\0');
                for (int i = 0; i < columns; ++i) filled[i] = values->at(i).isEmpty() ? '\0' : '\1';
                // A batch of arrays fills the same columns in every record.
                // A long record goes alone (see insertOne), its text kept as UTF-8 meanwhile.
                const bool alone = text.size() >= batchChars;
                if (!m_pending.empty() && (alone || (m_arrays && m_pending.front().filled != filled))) flush();
                m_pendingChars += text.size() + 16 * columns;
                QByteArray longText;
                if (alone) longText = std::exchange(text, QString()).toUtf8();
                m_pending.push_back({std::move(*values), std::move(text), first, std::move(filled), std::move(longText)});
                if (!m_batches || int(m_pending.size()) >= m_batchLimit || m_pendingChars >= batchChars) {
                    flush();
                    tick(false);
                }
            }
        }
    }
    m_stopped = !atEnd;
    drain();
    m_bytesRead = file.position();
    tick(true);
}

void ImportRun::flush() {
    settle();
    if (m_pending.empty()) return;
    m_sent.swap(m_pending);
    m_pending.clear();
    m_pendingChars = 0;
    if (m_sent.size() == 1) {
        insertOne(m_sent.front());
        m_sent.clear();
        return;
    }
    QString shown;
    const QString sql = batchStatement(0, m_sent.size(), &shown);
    m_inflight = basMisc::ExecuteLoggedShortenedAsync(sql, shown);
}

void ImportRun::settle() {
    if (!m_inflight.valid()) return;
    const qint64 errorsBefore = m_errors;
    try {
        m_inflight.get();
        m_imported += qint64(m_sent.size());
    } catch (const platform::Error& e) {
        if (basGlobal::gConnection.LinkLost() || !basGlobal::gConnection.IsOpen()) {
            m_sent.clear();
            connectionLost(e);
        }
        // Nothing of the statement stayed: find the refused records by halves, in file order.
        const size_t mid = m_sent.size() / 2;
        insertRange(0, mid);
        insertRange(mid, m_sent.size());
    }
    // A refused batch is sent again in halves; where refusals are many (a wrong column
    // order, say) smaller batches waste less, and clean ones grow back to the full size.
    if (m_errors > errorsBefore) m_batchLimit = std::max(1, m_batchLimit / 8);
    else m_batchLimit = std::min(batchRows, m_batchLimit * 2);
    m_sent.clear();
}

QString ImportRun::batchStatement(size_t from, size_t to, QString* shown) const {
    const QString lines = QStringLiteral(" [") + QString::number(to - from) + QStringLiteral(" records from lines ") +
                          QString::number(m_sent[from].line) + QStringLiteral(" to ") +
                          QString::number(m_sent[to - 1].line) + QLatin1Char(']');
    if (m_arrays) {
        // Only the columns these records fill: the others take their defaults.
        QStringList columns, types;
        std::vector<int> used;
        const QByteArray& filled = m_sent[from].filled;
        for (int i = 0; i < filled.size(); ++i)
            if (filled[i]) {
                used.push_back(i);
                columns << m_job.columns.at(i);
                types << m_castTypes.at(i);
            }
        // One array per column, straight from the records.
        QStringList arrays, firsts;
        for (int i : used) {
            qsizetype size = 2;
            for (size_t r = from; r < to; ++r) size += m_sent[r].values.at(i).size() + 3;
            QString array;
            array.reserve(size + size / 16);
            array += QLatin1Char('{');
            for (size_t r = from; r < to; ++r) {
                if (r != from) array += QLatin1Char(',');
                AppendArrayElement(array, QStringView(m_sent[r].values.at(i)));
                if (r == from) firsts << array + QLatin1Char('}');
            }
            array += QLatin1Char('}');
            arrays << array;
        }
        // The view shows the statement with the first record only; laying out thousands of
        // values again on every batch would cost more than sending them.
        *shown = InsertArraysStatement(m_job.table, columns, types, firsts) + lines;
        return InsertArraysStatement(m_job.table, columns, types, arrays);
    }
    std::vector<QStringList> rows;
    rows.reserve(to - from);
    for (size_t i = from; i < to; ++i) rows.push_back(m_sent[i].values);
    *shown = InsertBatchStatement(m_job.table, m_job.columns, {rows.front()}) + QStringLiteral(", ...") + lines;
    return InsertBatchStatement(m_job.table, m_job.columns, rows);
}

void ImportRun::insertRange(size_t from, size_t to) {
    if (to == from) return;
    if (to - from == 1) {
        insertOne(m_sent[from]);
        return;
    }
    QString shown;
    const QString sql = batchStatement(from, to, &shown);
    try {
        basMisc::ExecuteLoggedShortened(sql, shown);
        m_imported += qint64(to - from);
    } catch (const platform::Error& e) {
        if (basGlobal::gConnection.LinkLost() || !basGlobal::gConnection.IsOpen()) connectionLost(e);
        const size_t mid = from + (to - from) / 2;
        insertRange(from, mid);
        insertRange(mid, to);
    }
}

bool ImportRun::insertOne(const Pending& p) {
    try {
        // The values beside the statement: a long one is neither quoted nor copied into it.
        const ValuesStatement st = InsertStatementWithValues(m_job.table, m_job.columns, p.values);
        basMisc::ExecuteLoggedWithValues(st.parts, st.values);
        ++m_imported;
        return true;
    } catch (const platform::Error& e) {
        if (basGlobal::gConnection.LinkLost() || !basGlobal::gConnection.IsOpen()) connectionLost(e);
        recordError(e.Number, e.Description, p.recordText(), p.line);
        return false;
    }
}

void ImportRun::connectionLost(const platform::Error& e) const {
    // Every later statement would fail the same way: the run ends here, with the cause.
    platform::Error lost(e.Number, QStringLiteral("The import ended: connection lost after record ") + QString::number(m_imported) +
                                       QStringLiteral(".\r\n") + e.Description,
                         e.Source);
    lost.SQLState = e.SQLState;
    throw lost;
}

void ImportRun::parseError(const QString& message, qsizetype expected, qsizetype found, const QString& text, qint64 line) {
    writeBlock({label("Tuple:") + QString::number(m_imported + 1), label("Line:") + QString::number(line),
                label("Error:") + message, label("Expected:") + QString::number(expected),
                label("Found:") + QString::number(found), QString(), label("Data:") + text, QString()});
}

void ImportRun::recordError(qint32 number, const QString& description, const QString& text, qint64 line) {
    writeBlock({label("Tuple:") + QString::number(m_imported + 1), label("Line:") + QString::number(line),
                label("Error:") + QString::number(number) + QStringLiteral(" - ") + description,
                label("Data:") + text, QString()});
}

void ImportRun::writeBlock(const QStringList& lines) {
    ++m_errors;
    // Written whatever the logging setting says: the log file is where refused records go,
    // escaped like every log line so that a record cannot forge lines of its own. A block that
    // cannot be written stops the run, so no refusal goes unrecorded.
    if (!basMisc::AppendLogFile(lines)) {
        m_logFailed = true;
        m_stopRequested = true;
    }
    tick(false);
}

void ImportRun::tick(bool force) {
    const qint64 now = clock().elapsed();
    if (!force && m_lastTick >= 0 && now - m_lastTick < 40) return;
    m_lastTick = now;
    emit progressed(m_imported, m_errors, m_bytesRead, m_bytesTotal);
    QCoreApplication::processEvents();
}

} // namespace transfer
