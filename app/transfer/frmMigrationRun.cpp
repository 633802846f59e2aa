// The migration run: tables with their primary keys, the rows in batches, the indexes, then
// the foreign keys, each step in a transaction of its own so that a failure undoes only the
// step it happened in.
#include "MigrationInputBlock.h"
#include "MigrationText.h"
#include "SqlHelpers.h"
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

using namespace basMisc;

namespace {

// Rows go to the server in multi-row statements of this many rows (or this much text).
constexpr int kBatchRows = 500;
constexpr qsizetype kBatchText = 4 << 20;

const QString kStopped = QStringLiteral("The migration was stopped by the user.");
constexpr qint32 kStopNumber = -1;

bool binaryCode(int code) { return code == ado::adVarBinary || code == ado::adLongVarBinary; }

// Runs a batch's statement as the log setting asks: with logging on, the statement goes to
// the log file as it is and again as run.
void runRows(const QString& sql) {
    if (basGlobal::gLogging) {
        WriteLogFile(sql);
        ExecuteLogged(sql);
    } else {
        basGlobal::gConnection.Execute(sql);
    }
}

} // namespace

void frmMigration::checkStop() {
    QApplication::processEvents();
    if (m_stop) throw platform::Error(kStopNumber, kStopped, QStringLiteral("frmMigration"));
}

void frmMigration::copyRows(const catalog::Table& t, const migration::Options& o) {
    statusLine(QStringLiteral("  Copying data..."));
    LogLine(QStringLiteral("Migrating Data from: ") + t.Name);
    ado::Connection& c = basGlobal::gConnection;
    // The driver rolls a whole transaction back when one statement in it fails, so a batch
    // guards its rows on the server: a refused batch is inserted again row by row inside the
    // same block, each refused row noted in a table of the session's own. One bad row costs
    // only itself, and the table's rows still commit together. Servers without such blocks
    // take plain batches, and a refused row ends the run there.
    const bool guarded = basGlobal::gServerProfile.atLeast(9, 1);
    if (guarded) {
        ExecuteLogged(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS corvane_refused (n int4, state text, message text)"));
        ExecuteLogged(QStringLiteral("DELETE FROM pg_temp.corvane_refused"));
    }
    ado::Transaction tx(c);
    const QString select = m_source->SelectAll(t.Name);
    LogExecuting(select);
    std::unique_ptr<catalog::Rows> rows = m_source->OpenRows(t.Name);
    QStringList fields;
    for (int i = 0; i < rows->FieldCount(); ++i) fields << rows->FieldName(i);
    const QString head = migration::InsertHead(t.Name, fields, o);

    qint32 copied = 0, refused = 0;
    QStringList tuples;
    qsizetype size = 0;
    const auto flush = [&] {
        if (tuples.isEmpty()) return;
        const QString batch = head + tuples.join(QStringLiteral(", "));
        if (!guarded) {
            runRows(batch);
            copied += qint32(tuples.size());
        } else {
            const auto refusedSoFar = [&] {
                ado::Recordset count;
                count.Open(QStringLiteral("SELECT pg_catalog.count(*)::int4 FROM pg_temp.corvane_refused"), c);
                const int n = count.Fields(0).Value().toInt();
                count.Close();
                return n;
            };
            // The batch whole; only when it is refused are its rows sent one by one.
            runRows(QStringLiteral("DO ") +
                    migration::DollarQuoted(QStringLiteral("BEGIN\n") + batch +
                                            QStringLiteral(";\nEXCEPTION WHEN OTHERS THEN INSERT INTO pg_temp.corvane_refused VALUES (-1, SQLSTATE, SQLERRM);\nEND")));
            qint32 before = 0;
            if (refusedSoFar() > 0) {
                c.Execute(QStringLiteral("DELETE FROM pg_temp.corvane_refused"));
                QString body = QStringLiteral("BEGIN\n");
                for (qsizetype i = 0; i < tuples.size(); ++i)
                    body += QStringLiteral("BEGIN ") + head + tuples[i] +
                            QStringLiteral("; EXCEPTION WHEN OTHERS THEN INSERT INTO pg_temp.corvane_refused VALUES (%1, SQLSTATE, SQLERRM); END;\n").arg(i);
                body += QStringLiteral("END");
                runRows(QStringLiteral("DO ") + migration::DollarQuoted(body));
                ado::Recordset rs;
                rs.Open(QStringLiteral("SELECT n, state, message FROM pg_temp.corvane_refused ORDER BY n"), c);
                while (!rs.EOF_()) {
                    const int n = rs.Fields(0).Value().toInt();
                    ++refused;
                    AppendLogFile({QStringLiteral("Tuple:    ") + QString::number(copied + n - before + 1),
                                   QStringLiteral("Error:    ") + rs.Fields(1).Text() + QStringLiteral(" - ") + rs.Fields(2).Text(),
                                   QStringLiteral("Data:     ") + head + tuples[n], QString()});
                    ++before;
                    rs.MoveNext();
                }
                rs.Close();
                c.Execute(QStringLiteral("DELETE FROM pg_temp.corvane_refused"));
            }
            copied += qint32(tuples.size()) - before;
        }
        tuples.clear();
        size = 0;
        // Progress within a long table, where the bar only counts tables.
        if (StatusSurface* s = basMisc::statusSurface())
            s->setPanel(1, QStringLiteral("Copying ") + t.Name + QStringLiteral(" - ") + QString::number(copied) + QStringLiteral(" Records"));
        checkStop();
    };
    while (rows->Next()) {
        QStringList literals;
        for (int i = 0; i < rows->FieldCount(); ++i) literals << migration::ValueLiteral(rows->Value(i), rows->FieldType(i));
        tuples << migration::Tuple(literals);
        size += tuples.last().size();
        if (tuples.size() >= kBatchRows || size >= kBatchText) flush();
    }
    flush();
    rows.reset();
    tx.Commit();
    if (StatusSurface* s = basMisc::statusSurface()) s->setPanel(1, QStringLiteral("Migrating database..."));
    statusLine(QStringLiteral("  Records Copied: ") + QString::number(copied));
    LogLine(QStringLiteral("Records Copied: ") + QString::number(copied));
    if (refused) {
        statusLine(QStringLiteral("  Records Refused: ") + QString::number(refused) + QStringLiteral(" (logged to ") + basGlobal::gLogFile +
                   QStringLiteral(")"));
        LogLine(QStringLiteral("Records Refused: ") + QString::number(refused));
    }
}

void frmMigration::Migrate_Data() {
    m_running = true;
    m_stop = false;
    cmdTypeMap->setEnabled(true);
    cmdStop->show();
    cmdStop->setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    auto block = std::make_unique<MigrationInputBlock>(this, QStringList{QStringLiteral("frmTypeMap")});
    try {
        BeginStatus(QStringLiteral("Migrating database..."));
        pbStatus->setMaximum(lstData->count());
        pbStatus->setValue(0);
        LogLine(QStringLiteral("Migration from ") + m_source->ConnectionString() + QStringLiteral(" to ") + basGlobal::gDatasource +
                QStringLiteral(" starting."));
        if (chkNotNull->isChecked()) LogLine(QStringLiteral("NOT NULL rules being honoured."));
        if (chkLCaseTables->isChecked()) LogLine(QStringLiteral("Table names being converted to lowercase."));
        if (chkLCaseColumns->isChecked()) LogLine(QStringLiteral("Column names being converted to lowercase."));
        if (chkLCaseIndexes->isChecked()) LogLine(QStringLiteral("Index names being converted to lowercase."));

        for (int e = 0; e < lstData->count(); ++e) {
            const QString name = lstData->item(e)->text();
            const bool copy = lstData->item(e)->checkState() == Qt::Checked;
            LogLine(QStringLiteral("Creating table: ") + name);
            statusLine(QStringLiteral("Creating table: ") + name);
            const catalog::Table& t = SourceCatalog.Tables(name);
            // Options are read as each is needed: the user may change them meanwhile.
            migration::Options o = options();
            QStringList definitions;
            bool largeObjects = false;
            for (const catalog::Column& c : t.Columns) {
                const QString mapped = TypeMapLookup(c.Type);
                if (!migration::PlainTypeName(mapped))
                    throw platform::Error(platform::err::InvalidArgument,
                                          QStringLiteral("The type map gives the column ") + c.Name + QStringLiteral(" the type '") + mapped +
                                              QStringLiteral("', which is not a type name."),
                                          QStringLiteral("frmMigration"));
                bool tooLong = false;
                const QString type = migration::ColumnType(c, mapped, &tooLong);
                if (tooLong) {
                    const QString line = QStringLiteral("The 'varchar' field ") + c.Name + QStringLiteral(" is too long and has been converted to type 'text'");
                    statusLine(QStringLiteral("  ") + line);
                    LogLine(line);
                }
                // Binary columns typed bytea take their bytes as they are; other targets
                // (large-object references) cannot be filled from a row's value.
                if (binaryCode(c.Type) && type != QLatin1String("bytea")) largeObjects = true;
                definitions << migration::ColumnDefinition(c, type, o);
            }
            if (definitions.isEmpty()) {
                statusLine(QStringLiteral("  Table skipped - no columns found!"));
                LogLine(QStringLiteral("Table skipped - no columns found!"));
            } else {
                {
                    const QString sql = migration::CreateTable(t, definitions, o);
                    ado::Transaction tx(basGlobal::gConnection);
                    ExecuteChange(sql, SqlView::Leave);
                    tx.Commit();
                }
                if (copy) {
                    if (largeObjects) {
                        statusLine(QStringLiteral("  Data Copy Skipped - Large Binary Objects found"));
                        LogLine(QStringLiteral("Data Copy Skipped - Large Binary Objects found"));
                    } else {
                        copyRows(t, options());
                    }
                }
                o = options();
                if (o.indexes) {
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
            }
            pbStatus->setValue(e + 1);
            repaint();
            checkStop();
        }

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

        statusLine(QStringLiteral("\r\nMigration finished at: ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                   QStringLiteral(", taking ") + QString::number(double(clock.elapsed() / 10) / 100.0, 'f', 2) + QStringLiteral(" seconds."));
        LogLine(QStringLiteral("Migration Completed!"));
        block.reset();
        cmdStop->hide();
        cmdOK->setEnabled(true);
        cmdOK->setFocus();
        EndStatus();
    } catch (const platform::Error& e) {
        // Every open step has been rolled back by its guard on the way here.
        block.reset();
        cmdStop->hide();
        EndStatus();
        if (e.Number == kStopNumber && e.Description == kStopped) {
            statusLine(kStopped);
            LogLine(kStopped);
            cmdOK->setEnabled(true);
        } else {
            platform::reportError(e, QStringLiteral("frmMigration, Migrate_Data"));
        }
    } catch (const std::exception& e) {
        block.reset();
        cmdStop->hide();
        EndStatus();
        platform::reportError(platform::Error(platform::err::ProviderError, QString::fromLocal8Bit(e.what())),
                              QStringLiteral("frmMigration, Migrate_Data"));
    }
    m_running = false;
}
