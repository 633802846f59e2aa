// The migration run: tables with their primary keys, the rows in batches, the indexes, then
// the foreign keys, each step in a transaction of its own so that a failure undoes only the
// step it happened in. A table whose rows are copied is created and filled in one step.
#include "ImportStatements.h"
#include "MigrationInputBlock.h"
#include "MigrationText.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TypeMap.h"
#include "basGlobal.h"
#include "frmMigration.h"
#include "platform/ado/Transaction.h"
#include "platform/err/Err.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <future>

using namespace basMisc;

namespace {

// Rows go to the server in multi-row statements of this many rows (or this much text): the
// text import's sizes, where fewer, longer statements cost the server least.
constexpr int kBatchRows = 8000;
constexpr qsizetype kBatchText = 2 << 20;

const QString kStopped = QStringLiteral("The migration was stopped by the user.");
constexpr qint32 kStopNumber = -1;

bool binaryCode(int code) { return code == ado::adVarBinary || code == ado::adLongVarBinary; }

bool sessionEnded() { return basGlobal::gConnection.LinkLost() || !basGlobal::gConnection.IsOpen(); }

platform::Error typeError(const QString& column, const QString& type, const QString& why) {
    return platform::Error(platform::err::InvalidArgument,
                           QStringLiteral("The type map gives the column ") + column + QStringLiteral(" the type '") + type +
                               QStringLiteral("', ") + why,
                           QStringLiteral("frmMigration"));
}

} // namespace

void frmMigration::checkStop() {
    QApplication::processEvents();
    if (m_stop) throw platform::Error(kStopNumber, kStopped, QStringLiteral("frmMigration"));
}

QString frmMigration::resolvedType(const QString& column, const QString& type) {
    const auto known = m_resolvedTypes.constFind(type);
    if (known != m_resolvedTypes.constEnd()) return *known;
    const std::optional<migration::TypeName> parts = migration::ParseTypeName(type);
    if (!parts) throw typeError(column, type, QStringLiteral("which is not a type name."));
    // The server names the type; the column is created with the type it found, written with
    // its schema, so the statement means that type whatever the search path holds.
    QString resolved = type;
    if (basGlobal::gServerProfile.atLeast(9, 4)) {
        ado::Recordset rs = OpenLogged(
            QStringLiteral("SELECT n.nspname, t.typname FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n "
                           "ON n.oid OPERATOR(pg_catalog.=) t.typnamespace WHERE t.oid OPERATOR(pg_catalog.=) pg_catalog.to_regtype(") +
            QuoteLiteral(parts->name) + QLatin1Char(')'));
        if (rs.EOF_()) throw typeError(column, type, QStringLiteral("which the server does not know."));
        resolved = QuoteIdent(rs.Fields(0).Text()) + QLatin1Char('.') + QuoteIdent(rs.Fields(1).Text()) + parts->modifiers;
        rs.Close();
    }
    m_resolvedTypes.insert(type, resolved);
    return resolved;
}

QStringList frmMigration::columnDefinitions(const catalog::Table& t, const migration::Options& o, bool* largeObjects) {
    QStringList definitions;
    *largeObjects = false;
    for (const catalog::Column& c : t.Columns) {
        bool tooLong = false;
        const QString type = migration::ColumnType(c, TypeMapLookup(c.Type), &tooLong);
        if (tooLong) {
            const QString line = QStringLiteral("The 'varchar' field ") + c.Name + QStringLiteral(" is too long and has been converted to type 'text'");
            statusLine(QStringLiteral("  ") + line);
            LogLine(line);
        }
        // Binary columns typed bytea take their bytes as they are; other targets
        // (large-object references) cannot be filled from a row's value.
        if (binaryCode(c.Type) && type != QLatin1String("bytea")) *largeObjects = true;
        definitions << migration::ColumnDefinition(c, resolvedType(c.Name, type), o);
    }
    return definitions;
}

void frmMigration::createTable(const catalog::Table& t, const QStringList& definitions, const migration::Options& o) {
    ExecuteChange(migration::CreateTable(t, definitions, o), SqlView::Leave);
}

void frmMigration::copyRows(const catalog::Table& t, const migration::Options& o) {
    statusLine(QStringLiteral("  Copying data..."));
    LogLine(QStringLiteral("Migrating Data from: ") + t.Name);
    // The driver undoes a refused statement alone, back to the savepoint it sets before each
    // one, so a refused batch leaves the table's earlier rows in place; its rows are then
    // inserted again one by one in a server block, each refused row noted in a table of the
    // session's own. One bad row costs only itself, and the table's rows still commit
    // together. A driver set to roll the whole transaction back instead is found out by the
    // transaction's number, and ends the run. Servers without such blocks take plain batches,
    // and a refused row ends the run there.
    const bool guarded = basGlobal::gServerProfile.atLeast(9, 1);
    const bool arrays = transfer::ArrayBatches();
    const auto transactionNumber = [] {
        ado::Recordset rs = OpenLogged(QStringLiteral("SELECT pg_catalog.txid_current()::pg_catalog.text"));
        const QString n = rs.Fields(0).Text();
        rs.Close();
        return n;
    };
    QString transaction;
    if (guarded) {
        ExecuteLogged(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS corvane_refused (n int4, state text, message text)"));
        ExecuteLogged(QStringLiteral("DELETE FROM pg_temp.corvane_refused"));
        transaction = transactionNumber();
    }
    LogExecuting(m_source->SelectAll(t.Name));
    std::unique_ptr<catalog::Rows> rows = m_source->OpenRows(t.Name);
    QStringList fields, targets;
    std::vector<int> types;
    for (int i = 0; i < rows->FieldCount(); ++i) {
        fields << rows->FieldName(i);
        targets << migration::ColumnName(rows->FieldName(i), o);
        types.push_back(rows->FieldType(i));
    }
    const QString table = migration::TableName(t.Name, o);
    const QString head = migration::InsertHead(t.Name, fields, o);
    QStringList casts;
    if (arrays) {
        // Exact numbers travel as numerics, which a money column takes whatever its format.
        casts = transfer::ColumnCastTypes(table, targets);
        for (size_t i = 0; i < types.size(); ++i)
            if (migration::ExactNumberType(types[i])) casts[qsizetype(i)] = QStringLiteral("pg_catalog.numeric[]");
    }

    m_copying = t.Name;
    m_copied = 0;
    qint64 refused = 0;
    std::vector<QVariantList> batch, sent;   // the rows being read, the rows on their way
    std::future<long long> inflight;
    qsizetype size = 0;
    const auto literals = [&](const QVariantList& row) {
        QStringList out;
        for (qsizetype i = 0; i < row.size(); ++i) out << migration::ValueLiteral(row.at(i), types[size_t(i)]);
        return migration::Tuple(out);
    };
    const auto statement = [&](const std::vector<QVariantList>& rows) {
        if (!arrays) {
            QStringList tuples;
            for (const QVariantList& row : rows) tuples << literals(row);
            return head + tuples.join(QStringLiteral(", "));
        }
        std::vector<std::vector<std::optional<QString>>> texts;
        texts.reserve(rows.size());
        for (const QVariantList& row : rows) {
            std::vector<std::optional<QString>> r;
            r.reserve(size_t(row.size()));
            for (qsizetype i = 0; i < row.size(); ++i) r.push_back(migration::ValueText(row.at(i), types[size_t(i)]));
            texts.push_back(std::move(r));
        }
        return transfer::InsertArraysStatement(table, targets, casts, texts);
    };
    const auto shown = [&](const QString& sql, size_t records) {
        return sql.left(200) + QStringLiteral(" ... [") + QString::number(records) + QStringLiteral(" records]");
    };
    const auto run = [&](const QString& sql) { ExecuteLoggedShortened(sql, shown(sql, sent.size())); };
    // A batch runs on the server while the next rows are read from the source; it is settled
    // (its refused rows found) before the next is sent.
    const auto settle = [&] {
        if (!inflight.valid()) return;
        std::optional<platform::Error> batchRefused;
        try {
            inflight.get();
        } catch (const platform::Error& e) {
            if (!guarded || sessionEnded()) throw;
            batchRefused = e;
        }
        if (!guarded) {
            m_copied += qint64(sent.size());
        } else {
            qint64 before = 0;
            if (batchRefused) {
                if (transactionNumber() != transaction)
                    throw platform::Error(platform::err::ProviderError,
                                          QStringLiteral("The driver rolled the whole transaction back when a batch of rows was refused "
                                                         "(set its rollback on errors to the statement to keep the other rows):\r\n") +
                                              batchRefused->Description,
                                          QStringLiteral("frmMigration"));
                QStringList tuples;
                QString body = QStringLiteral("BEGIN\n");
                for (size_t i = 0; i < sent.size(); ++i) {
                    tuples << literals(sent[i]);
                    body += QStringLiteral("BEGIN ") + head + tuples.last() +
                            QStringLiteral("; EXCEPTION WHEN OTHERS THEN INSERT INTO pg_temp.corvane_refused VALUES (%1, SQLSTATE, SQLERRM); END;\n").arg(i);
                }
                body += QStringLiteral("END");
                run(QStringLiteral("DO ") + migration::DollarQuoted(body));
                ado::Recordset rs = OpenLogged(QStringLiteral("SELECT n, state, message FROM pg_temp.corvane_refused ORDER BY n"));
                while (!rs.EOF_()) {
                    const int n = rs.Fields(0).Value().toInt();
                    ++refused;
                    // escaped like every log line: a value cannot forge a line of its own
                    AppendLogFile({QStringLiteral("Tuple:    ") + QString::number(m_copied + n - before + 1),
                                   QStringLiteral("Error:    ") + rs.Fields(1).Text() + QStringLiteral(" - ") + rs.Fields(2).Text(),
                                   QStringLiteral("Data:     ") + head + tuples[n], QString()});
                    ++before;
                    rs.MoveNext();
                }
                rs.Close();
                ExecuteLogged(QStringLiteral("DELETE FROM pg_temp.corvane_refused"));
            }
            m_copied += qint64(sent.size()) - before;
        }
        sent.clear();
    };
    // Three batches move at once: one is read from the source, the statement of the one before
    // is written on a thread of its own, and the one before that runs on the server. A batch
    // is sent once the one before it is settled (its refused rows found).
    std::vector<QVariantList> queued;   // the rows whose statement is being written
    const auto written = [&](const std::vector<QVariantList>& rows) {
        // The batch whole; only when it is refused are its rows sent one by one.
        QString sql = statement(rows);
        QString view = shown(sql, rows.size());
        return std::make_pair(std::move(sql), std::move(view));
    };
    // Declared after all it reads: on the way out it is waited for before they go.
    std::future<std::pair<QString, QString>> writing;
    const auto send = [&] {
        if (!writing.valid()) {
            settle();
            return;
        }
        const auto [sql, view] = writing.get();
        settle();
        sent.swap(queued);
        queued.clear();
        inflight = ExecuteLoggedShortenedAsync(sql, view);
        // Progress within a long table, where the bar only counts tables.
        if (StatusSurface* s = basMisc::statusSurface())
            s->setPanel(1, QStringLiteral("Copying ") + t.Name + QStringLiteral(" - ") + QString::number(m_copied) + QStringLiteral(" Records"));
    };
    const auto flush = [&] {
        send();
        if (batch.empty()) return;
        queued.swap(batch);
        batch.clear();
        size = 0;
        writing = std::async(std::launch::async, [&] { return written(queued); });
        checkStop();
    };
    while (rows->Next()) {
        QVariantList row;
        row.reserve(rows->FieldCount());
        for (int i = 0; i < rows->FieldCount(); ++i) {
            row << rows->Value(i);
            const QVariant& v = row.last();
            size += v.typeId() == QMetaType::QString ? v.toString().size() : v.typeId() == QMetaType::QByteArray ? 2 * v.toByteArray().size() : 8;
        }
        batch.push_back(std::move(row));
        if (int(batch.size()) >= kBatchRows || size >= kBatchText) flush();
    }
    flush();
    send();
    settle();
    rows.reset();
    m_copying.clear();
    if (StatusSurface* s = basMisc::statusSurface()) s->setPanel(1, QStringLiteral("Migrating database..."));
    statusLine(QStringLiteral("  Records Copied: ") + QString::number(m_copied));
    LogLine(QStringLiteral("Records Copied: ") + QString::number(m_copied));
    if (refused) {
        statusLine(QStringLiteral("  Records Refused: ") + QString::number(refused) + QStringLiteral(" (logged to ") + basGlobal::gLogFile +
                   QStringLiteral(")"));
        LogLine(QStringLiteral("Records Refused: ") + QString::number(refused));
    }
}

void frmMigration::createIndexes(const catalog::Table& t) {
    // Options are read as each is needed: the user may change them meanwhile.
    const migration::Options o = options();
    if (!o.indexes) return;
    for (size_t k = 0; k < t.Indexes.size(); ++k) {
        const catalog::Index& x = t.Indexes[k];
        if (x.PrimaryKey && o.primaryKey) continue;
        const bool carriesKey = std::any_of(t.Keys.begin(), t.Keys.end(), [&](const catalog::Key& key) {
            return key.Name == x.Name && key.Type == catalog::adKeyForeign;
        });
        if (carriesKey || x.Columns.empty()) continue;
        statusLine(QStringLiteral("Creating index: ") + x.Name);
        LogLine(QStringLiteral("Creating index: ") + x.Name);
        ExecuteChange(migration::CreateIndex(t, x, int(k), o), SqlView::Leave);
    }
}

void frmMigration::migrateTable(const QString& name, bool copy) {
    m_copying.clear();
    m_copied = 0;
    LogLine(QStringLiteral("Creating table: ") + name);
    statusLine(QStringLiteral("Creating table: ") + name);
    const catalog::Table& t = SourceCatalog.Tables(name);
    const migration::Options o = options();
    bool largeObjects = false;
    const QStringList definitions = columnDefinitions(t, o, &largeObjects);
    if (definitions.isEmpty()) {
        statusLine(QStringLiteral("  Table skipped - no columns found!"));
        LogLine(QStringLiteral("Table skipped - no columns found!"));
        return;
    }
    {
        ado::Transaction tx(basGlobal::gConnection);
        createTable(t, definitions, o);
        if (copy && !largeObjects) copyRows(t, options());
        tx.Commit();
    }
    if (copy && largeObjects) {
        statusLine(QStringLiteral("  Data Copy Skipped - Large Binary Objects found"));
        LogLine(QStringLiteral("Data Copy Skipped - Large Binary Objects found"));
    }
    createIndexes(t);
}

void frmMigration::createForeignKeys() {
    for (int f = 0; f < lstForeignKeys->count(); ++f) {
        if (lstForeignKeys->item(f)->checkState() != Qt::Checked) continue;
        const QString key = lstForeignKeys->item(f)->text();
        statusLine(QStringLiteral("Creating Foreign Key: ") + key);
        LogLine(QStringLiteral("Creating Foreign Key: ") + key);
        for (int i = 0; i < SourceCatalog.TableCount(); ++i) {
            if (SourceCatalog.Tables(i).Type != QLatin1String("TABLE")) continue;
            const catalog::Table& s = SourceCatalog.Tables(i);
            for (const catalog::Key& k : s.Keys) {
                if (k.Name != key || k.Type != catalog::adKeyForeign) continue;
                const QString sql = migration::AddForeignKey(s.Name, k, options());
                ado::Transaction tx(basGlobal::gConnection);
                ExecuteChange(sql, SqlView::Leave);
                tx.Commit();
            }
        }
        checkStop();
    }
}

void frmMigration::startRun() {
    BeginStatus(QStringLiteral("Migrating database..."));
    pbStatus->setMaximum(lstData->count());
    pbStatus->setValue(0);
    LogLine(QStringLiteral("Migration from ") + m_source->ConnectionString() + QStringLiteral(" to ") + basGlobal::gDatasource +
            QStringLiteral(" starting."));
    if (chkNotNull->isChecked()) LogLine(QStringLiteral("NOT NULL rules being honoured."));
    if (chkLCaseTables->isChecked()) LogLine(QStringLiteral("Table names being converted to lowercase."));
    if (chkLCaseColumns->isChecked()) LogLine(QStringLiteral("Column names being converted to lowercase."));
    if (chkLCaseIndexes->isChecked()) LogLine(QStringLiteral("Index names being converted to lowercase."));
}

void frmMigration::finishRun(qint64 elapsedMs) {
    statusLine(QStringLiteral("\r\nMigration finished at: ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
               QStringLiteral(", taking ") + QString::number(double(elapsedMs / 10) / 100.0, 'f', 2) + QStringLiteral(" seconds."));
    LogLine(QStringLiteral("Migration Completed!"));
}

void frmMigration::Migrate_Data() {
    m_running = true;
    m_stop = false;
    m_resolvedTypes.clear();
    m_copying.clear();
    // While the run goes only Stop and the type map act.
    cmdOK->setEnabled(false);
    cmdOK->setShortcut(QKeySequence());
    cmdTypeMap->setEnabled(true);
    cmdStop->show();
    cmdStop->setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    auto block = std::make_unique<MigrationInputBlock>(this, QStringList{QStringLiteral("frmTypeMap")});
    const auto ended = [&] {
        block.reset();
        cmdStop->hide();
        EndStatus();
    };
    const auto okAgain = [&] {
        cmdOK->setEnabled(true);
        cmdOK->setShortcut(QKeySequence(Qt::Key_Escape));
    };
    try {
        startRun();
        for (int e = 0; e < lstData->count(); ++e) {
            migrateTable(lstData->item(e)->text(), lstData->item(e)->checkState() == Qt::Checked);
            pbStatus->setValue(e + 1);
            repaint();
            checkStop();
        }
        createForeignKeys();
        finishRun(clock.elapsed());
        ended();
        okAgain();
        cmdOK->setFocus();
    } catch (const platform::Error& e) {
        // Every open step has been rolled back by its guard on the way here.
        ended();
        if (e.Number == kStopNumber && e.Description == kStopped) {
            statusLine(kStopped);
            LogLine(kStopped);
            okAgain();
        } else if (sessionEnded()) {
            // Every later statement would fail the same way: the cause, where the run was,
            // and the offer to log on again that every lost session gets.
            platform::Error lost = e;
            lost.Description = QStringLiteral("The migration ended: connection lost after record ") + QString::number(m_copied) +
                               (m_copying.isEmpty() ? QString() : QStringLiteral(" of ") + m_copying) + QStringLiteral(".\r\n") +
                               e.Description;
            statusLine(QStringLiteral("Connection lost after record ") + QString::number(m_copied) +
                       (m_copying.isEmpty() ? QString() : QStringLiteral(" of ") + m_copying) + QLatin1Char('.'));
            platform::reportError(lost, QStringLiteral("frmMigration, Migrate_Data"));
        } else {
            platform::reportError(e, QStringLiteral("frmMigration, Migrate_Data"));
        }
    } catch (const std::exception& e) {
        ended();
        platform::reportError(platform::Error(platform::err::ProviderError, QString::fromLocal8Bit(e.what())),
                              QStringLiteral("frmMigration, Migrate_Data"));
    }
    m_running = false;
}
