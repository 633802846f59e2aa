#pragma once
// One run of the text import: reads the file record by record, inserts the good records and
// writes an error block to the log file for every record it refuses, going on with the next.
//
// Records travel in batches: one multi-row INSERT per batch (one text array per column, which
// the server reads far faster than a VALUES list), applied whole or not at all, each
// committing by itself. A batch holds records whose empty fields stand in the same columns, so
// those columns take their defaults. A batch the server refuses is split in halves and tried
// again until the refused records stand alone; those get their error blocks, and their
// neighbours are inserted in file order. So a failed record never undoes a good one, a stop
// leaves every record sent so far inserted, and a clean file costs one round trip per batch.
// A record longer than a batch's text travels alone, its values beside the statement rather
// than in it, so that a value of many megabytes is not copied again and again on its way.
// A lost connection ends the run at once, saying after how many records.
// The log file gets every statement whole (with logging on); the view one short line a batch.
#include "ImportFormat.h"
#include "platform/err/Err.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <future>
#include <vector>

namespace transfer {

struct ImportJob {
    QString file;
    QString table;
    QStringList columns;          // field i of every record goes to columns[i]
    QString encoding = QStringLiteral("UTF-8");
    ImportFormat format;          // its valueMark is set by the run from the encoding
};

class ImportRun : public QObject {
    Q_OBJECT
public:
    explicit ImportRun(ImportJob job, QObject* parent = nullptr);

    // Runs to the end of the file or to a stop. A file that cannot be opened or read raises
    // platform::Error, and so does a session the server ended ("connection lost after record
    // N", the server's own text after it); every other failure of a record is that record's
    // error block.
    void run();
    // Asks the run to end after the records already read (called from the UI while it runs).
    void stop() { m_stopRequested = true; }

    qint64 imported() const { return m_imported; }
    qint64 errors() const { return m_errors; }
    bool stopped() const { return m_stopped; }
    // An error block could not be written to the log file; the run stopped there.
    bool logFailed() const { return m_logFailed; }

    // Records per statement; the statement also ends once its text passes batchChars.
    int batchRows = 8000;
    qsizetype batchChars = 2048 * 1024;

signals:
    // After each batch and each refused record, at most every few hundredths of a second.
    void progressed(qint64 imported, qint64 errors, qint64 bytesRead, qint64 bytesTotal);

private:
    struct Pending {
        QStringList values;
        QString text;            // the record as read, for its error block
        qint64 line = 0;
        QByteArray filled;       // per column: 1 where the value is not empty
        QByteArray longText;     // a long record's text instead, as UTF-8: half the memory
        QString recordText() const { return longText.isNull() ? text : QString::fromUtf8(longText); }
    };
    [[noreturn]] void connectionLost(const platform::Error& e) const;
    // Sends the records read so far as one batch, which runs while the next are read; the
    // batch before it is settled first. drain() also waits for the batch sent.
    void flush();
    void settle();
    void drain() {
        flush();
        settle();
    }
    QString batchStatement(size_t from, size_t to, QString* shown) const;
    void insertRange(size_t from, size_t to);
    bool insertOne(const Pending& p);
    void parseError(const QString& message, qsizetype expected, qsizetype found, const QString& text, qint64 line);
    void recordError(qint32 number, const QString& description, const QString& text, qint64 line);
    void writeBlock(const QStringList& lines);
    void tick(bool force);

    ImportJob m_job;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_sent;           // the batch on its way
    std::future<long long> m_inflight;
    qsizetype m_pendingChars = 0;
    qint64 m_imported = 0, m_errors = 0, m_bytesRead = 0, m_bytesTotal = 0;
    qint64 m_lastTick = -1;
    int m_batchLimit = 1;          // records of the next batch
    bool m_stopRequested = false, m_stopped = false, m_logFailed = false, m_batches = true, m_arrays = true;
    QStringList m_castTypes;       // per column, for array batches
};

} // namespace transfer
