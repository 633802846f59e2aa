/*
 * Writes the recordset as delimited text, one line per record, with the file name and format
 * chosen in frmExport. Export checks the name and the recordset first, then passes each value
 * through the substitution map and appendValue, ends the line with finishLine and hands it to the
 * output file. A full run closes and resets the recordset; a stopped one leaves it open for the
 * caller.
 */
#include "Corvane_Exporter.h"
#include "DelimitedLine.h"
#include "frmExport.h"
#include "exporters/support/BinaryText.h"
#include "exporters/support/BusyCursor.h"
#include "exporters/support/OutputFile.h"
#include "exporters/support/frmStatus.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <memory>

namespace Plainor {

QString Corvane_Exporter::Description() { return QStringLiteral("ASCII Text File"); }
QString Corvane_Exporter::Version() { return QStringLiteral(PLAINOR_VERSION); }
QString Corvane_Exporter::Author() {
    return QStringLiteral("The Corvane developers\r\nhttps://corvane.example.org");
}

namespace {
const QString kSource = QStringLiteral("Plainor");
} // namespace

void Corvane_Exporter::Export(std::optional<ado::Recordset>& rsData, QString& szConfig) {
    QWidget* owner = QApplication::activeWindow();
    QString szFilename, szQuote, szDelimiter;
    bool bTrailing = false;
    SubstitutionMap map;
    if (szConfig.isEmpty()) {
        frmExport dialog(owner);
        dialog.exec();
        // the name typed, or nothing when the dialog was closed without its Export button
        szConfig = dialog.szFilename.isEmpty() ? QString() : dialog.txtFileName->text();
        szFilename = dialog.szFilename;
        szQuote = dialog.szQuote;
        szDelimiter = dialog.szDelimiter;
        bTrailing = dialog.bTrailing;
        map = dialog.map();
    }
    QCoreApplication::processEvents();
    if (szFilename.isEmpty()) {
        ui::MsgBox(QStringLiteral("No filename specified - Export aborted!"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    // Checked before the output file object is created, so a closed or absent recordset never gets
    // as far as the file.
    if (!rsData || !rsData->IsOpen())
        throw platform::Error(platform::err::NotAllowedClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                              kSource);
    ado::Recordset& rs = *rsData;

    long long count = 0;
    bool stopped = false;
    {
        // These objects end with the block, so they are gone before the message boxes below
        // appear.
        ExporterSupport::BusyCursor busy;
        ExporterSupport::OutputFile out(szFilename, kSource);
        auto status = std::make_unique<ExporterSupport::frmStatus>(owner);
        status->show();
        status->raise();
        QCoreApplication::processEvents();

        const LineFormat format{szQuote, szDelimiter, bTrailing};
        std::vector<ado::Field> fields;
        std::vector<bool> binary;
        // Whether a column is binary is settled once; the same Field objects are then read again
        // for each record after MoveNext.
        for (int i = 0; i < rs.FieldCount(); ++i) {
            fields.push_back(rs.Fields(i));
            binary.push_back(ExporterSupport::IsBinary(fields.back()));
        }
        QByteArray line, value;
        while (!rs.EOF_()) {
            line.clear();
            // The values' own UTF-8 bytes go to the line without a copy unless the map or a
            // binary value needs one.
            for (size_t i = 0; i < fields.size(); ++i) {
                // A null in a binary column isn't passed to BinaryText; it takes one of the
                // branches below, as a text value does.
                if (binary[i] && !fields[i].IsNull()) {
                    value = ExporterSupport::BinaryText(fields[i].Bytes());
                } else if (!map.isEmpty()) {
                    value = fields[i].Bytes().toByteArray();
                } else {
                    appendValue(line, fields[i].Bytes(), format);
                    continue;
                }
                // Substitution comes before escaping, so a replacement that brings in a delimiter
                // is still enclosed: with no quote text, a comma as delimiter and an entry turning
                // a into a comma, cat becomes c,t and is written as "c,t".
                map.applyUtf8(value);
                appendValue(line, value, format);
            }
            finishLine(line, format);
            out.line(line);
            ++count;
            // The record is counted before tick is asked, so a stop after the third line reports 3
            // and leaves the recordset on that third record.
            if (status->tick(count)) {
                stopped = true;
                break;
            }
            rs.MoveNext();
        }
        status->showRecord(count);
        out.commit();
    }
    if (stopped) {
        // The recordset goes back to the caller as it is; the file keeps what was written.
        ExporterSupport::SayStopped(count, szFilename);
        return;
    }
    rs.Close();
    rsData.reset();
    ui::MsgBox(QStringLiteral("Exported ") + QString::number(count) + QStringLiteral(" records to ") + szFilename,
               ui::vbInformation, QStringLiteral("Data Export"));
}

} // namespace Plainor
