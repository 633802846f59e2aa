#include "Corvane_Exporter.h"
#include "DelimitedLine.h"
#include "frmExport.h"
#include "frmStatus.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

bool isBinary(const ado::Field& f) {
    const int t = f.Type();
    return t == ado::adBinary || t == ado::adVarBinary || t == ado::adLongVarBinary;
}

// Binary values as PostgreSQL writes them: \x and hex.
QByteArray binaryText(const ado::Field& f) {
    const QByteArrayView v = f.Bytes();
    return v.isEmpty() ? QByteArray() : QByteArray("\\x") + v.toByteArray().toHex();
}

// The busy cursor for as long as the export writes, whatever ends it.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The output file, written in large blocks; a failed write is an error of the export.
class Output {
public:
    explicit Output(const QString& name) : m_file(name) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw platform::Error(75, QStringLiteral("Path/File access error: ") + name + QStringLiteral(" (") +
                                          m_file.errorString() + QLatin1Char(')'),
                                  kSource);
        m_pending.reserve(Block + 65536);
    }
    // An error that stops the export leaves the lines written so far in the file.
    ~Output() {
        if (m_file.isOpen()) m_file.write(m_pending);
    }
    void line(const QByteArray& text) {
        m_pending += text;
        m_pending += "\r\n";
        if (m_pending.size() >= Block) flush();
    }
    void close() {
        flush();
        m_file.close();
        if (m_file.error() != QFile::NoError) fail();
    }

private:
    static constexpr qsizetype Block = 1 << 20;
    void flush() {
        if (!m_pending.isEmpty() && m_file.write(m_pending) != m_pending.size()) fail();
        m_pending.clear();
    }
    [[noreturn]] void fail() {
        throw platform::Error(57, QStringLiteral("Device I/O error writing ") + m_file.fileName() + QStringLiteral(" (") +
                                      m_file.errorString() + QLatin1Char(')'),
                              kSource);
    }
    QFile m_file;
    QByteArray m_pending;
};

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
    if (!rsData || !rsData->IsOpen())
        throw platform::Error(platform::err::NotAllowedClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                              kSource);
    ado::Recordset& rs = *rsData;

    long long count = 0;
    bool stopped = false;
    {
        BusyCursor busy;
        Output out(szFilename);
        auto status = std::make_unique<frmStatus>(owner);
        status->show();
        status->raise();
        QCoreApplication::processEvents();

        const LineFormat format{szQuote, szDelimiter, bTrailing};
        std::vector<ado::Field> fields;
        std::vector<bool> binary;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            fields.push_back(rs.Fields(i));
            binary.push_back(isBinary(fields.back()));
        }
        QByteArray line, value;
        while (!rs.EOF_()) {
            line.clear();
            // The values' own UTF-8 bytes go to the line without a copy unless the map or a
            // binary value needs one.
            for (size_t i = 0; i < fields.size(); ++i) {
                if (binary[i]) {
                    value = binaryText(fields[i]);
                } else if (!map.isEmpty()) {
                    value = fields[i].Bytes().toByteArray();
                } else {
                    appendValue(line, fields[i].Bytes(), format);
                    continue;
                }
                map.applyUtf8(value);
                appendValue(line, value, format);
            }
            finishLine(line, format);
            out.line(line);
            ++count;
            if (status->tick(count)) {
                stopped = true;
                break;
            }
            rs.MoveNext();
        }
        status->showRecord(count);
        out.close();
    }
    if (stopped) {
        // The recordset goes back to the caller as it is; the file keeps what was written.
        ui::MsgBox(QStringLiteral("Export stopped after ") + QString::number(count) + QStringLiteral(" records; ") + szFilename +
                       QStringLiteral(" holds the records written so far."),
                   ui::vbExclamation, QStringLiteral("Data Export"));
        return;
    }
    rs.Close();
    rsData.reset();
    ui::MsgBox(QStringLiteral("Exported ") + QString::number(count) + QStringLiteral(" records to ") + szFilename,
               ui::vbInformation, QStringLiteral("Data Export"));
}

} // namespace Plainor
