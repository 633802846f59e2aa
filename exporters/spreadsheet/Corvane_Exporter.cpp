#include "Corvane_Exporter.h"
#include "exporters/support/BinaryText.h"
#include "exporters/support/BusyCursor.h"
#include "exporters/support/frmStatus.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Sheetor {

QString Corvane_Exporter::Description() { return QStringLiteral("Spreadsheet Workbook"); }
QString Corvane_Exporter::Version() { return QStringLiteral(SHEETOR_VERSION); }
QString Corvane_Exporter::Author() { return QStringLiteral("The Corvane developers\r\nhttps://corvane.example.org"); }

namespace {

// The date and time a cell can hold exactly of the server's text: none for an era, an offset,
// infinity, a year past 9999, 24:00 or digits past the millisecond, which stay text.
struct CellTime {
    QDate date;
    QTime time;
};
CellTime cellTime(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{4}-\\d\\d-\\d\\d)(?: |$))?(?:(\\d\\d):(\\d\\d):(\\d\\d)(?:\\.(\\d+))?)?$"));
    const auto m = form.match(text);
    CellTime t;
    if (!m.hasMatch() || text.isEmpty() || text.endsWith(QLatin1Char(' '))) return t;
    if (m.hasCaptured(1)) t.date = QDate::fromString(m.captured(1), Qt::ISODate);
    if (m.hasCaptured(2)) {
        QString fraction = m.captured(5);
        while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
        if (fraction.size() > 3) return {};
        t.time = QTime(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                       fraction.leftJustified(3, QLatin1Char('0')).toInt());
        if (!t.time.isValid()) return {};
    }
    if (m.hasCaptured(1) && !t.date.isValid()) return {};
    return t;
}

using spreadsheet::Style;
using spreadsheet::Workbook;

// Runs one step, passing over whatever it raises.
template <class F>
bool step(F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}

// Whether a number's text survives the sheet's 15 significant digits unchanged.
bool exactAsDouble(const QString& text) {
    int digits = 0;
    bool leading = true;
    for (QChar c : text) {
        if (!c.isDigit()) continue;
        if (leading && c == QLatin1Char('0')) continue;
        leading = false;
        ++digits;
    }
    return digits <= 15;
}

// Puts one value into its cell: numbers as numbers, dates and times as such, booleans as
// booleans, the rest (and what a sheet cannot hold exactly) as text. Returns the width the
// value takes, in characters.
int putValue(Workbook& wb, int row, int col, const ado::Field& f) {
    if (f.IsNull()) return 0;
    const QString text = f.Text();
    switch (f.Type()) {
    case ado::adTinyInt:
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adUnsignedTinyInt:
    case ado::adBigInt:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adNumeric:
    case ado::adDecimal:
    case ado::adCurrency: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok && std::isfinite(v) && exactAsDouble(text) && wb.writeNumber(row, col, v)) return int(text.size());
        break;
    }
    case ado::adBoolean:
        wb.writeBool(row, col, f.Value().toBool());
        return 5;
    case ado::adDBDate:
    case ado::adDate:
    case ado::adDBTimeStamp:
    case ado::adDBTime: {
        const CellTime t = cellTime(text);
        if (t.date.isValid() && t.time.isValid()) {
            if (wb.writeDateTime(row, col, QDateTime(t.date, t.time, Qt::UTC))) return 19;
        } else if (t.date.isValid()) {
            if (wb.writeDate(row, col, t.date)) return 10;
        } else if (t.time.isValid() && wb.writeTime(row, col, t.time)) {
            return 8;
        }
        break;
    }
    case ado::adBinary:
    case ado::adVarBinary:
    case ado::adLongVarBinary: {
        const QString hex = QString::fromLatin1(ExporterSupport::BinaryText(f.Bytes()));
        wb.writeText(row, col, hex);
        return int(hex.size());
    }
    default: break;
    }
    wb.writeText(row, col, text);
    // the longest line of the text decides its width
    int widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) widest = std::max(widest, int(line.size()));
    return widest;
}

// Nothing opens the workbook: the user chooses where it goes, and no file is left in the
// temporary folder under a made-up name.
void keepWorkbook(const QString& temp) {
    const QString title = QStringLiteral("Spreadsheet Workbook");
    const QString target = ui::SaveFileName(QStringLiteral("No program here opens workbooks - save the workbook as"),
                                            QStringLiteral("Workbooks (*.xlsx)|*.xlsx"),
                                            QDir::home().filePath(QStringLiteral("Query Results.xlsx")));
    if (target.isEmpty()) {
        QFile::remove(temp);
        ui::MsgBox(QStringLiteral("No program on this system opens workbooks, and the workbook was not saved."), ui::vbExclamation,
                   title);
        return;
    }
    QFile in(temp);
    QSaveFile out(target);
    bool saved = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    while (saved && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        saved = !block.isEmpty() && out.write(block) == block.size();
    }
    saved = saved && out.commit();
    if (!saved) {
        ui::MsgBox(QStringLiteral("The workbook could not be saved as ") + target + QStringLiteral(" (") + out.errorString() +
                       QStringLiteral("). It is kept as ") + temp + QLatin1Char('.'),
                   ui::vbExclamation, title);
        return;
    }
    in.close();
    QFile::remove(temp);
    ui::MsgBox(QStringLiteral("No program on this system opens workbooks. The workbook was saved as ") + target + QLatin1Char('.'),
               ui::vbInformation, title);
}

} // namespace

void Corvane_Exporter::Export(std::optional<ado::Recordset>& rsData, QString& szConfig) {
    Q_UNUSED(szConfig);
    if (!rsData) return;
    ado::Recordset& rs = *rsData;
    ExporterSupport::BusyCursor busy;
    // The workbook goes to a new file of the user's own in the temporary folder: the sheet
    // program opens it as the new workbook, and the user saves it where they like.
    QString path;
    step([&] {
        QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("Query Results-XXXXXX.xlsx")));
        file.setAutoRemove(false);
        if (file.open()) path = file.fileName();
    });
    if (path.isEmpty()) return;
    std::unique_ptr<Workbook> wb;
    if (!step([&] { wb = std::make_unique<Workbook>(path); })) {
        // Without a workbook the records are still walked to the end, as the caller expects.
        step([&] {
            while (!rs.EOF_()) rs.MoveNext();
        });
        return;
    }
    std::vector<ado::Field> fields;
    step([&] {
        for (int i = 0; i < rs.FieldCount(); ++i) fields.push_back(rs.Fields(i));
    });
    const int columns = std::min<int>(int(fields.size()), Workbook::MaxColumns);
    std::vector<int> widths;
    // A sheet holds its header row and up to 1,048,575 records; more go on further sheets.
    auto startSheet = [&] {
        step([&] { wb->addSheet(); });
        widths.assign(size_t(columns), 0);
        for (int c = 0; c < columns; ++c) {
            step([&] {
                const QString name = fields[size_t(c)].Name();
                wb->writeText(0, c, name, Style::Bold);
                widths[size_t(c)] = int(name.size());
            });
        }
    };
    auto fitColumns = [&] {
        // fitted to the widest value, as a sheet program's own fitting would
        for (int c = 0; c < columns; ++c)
            step([&] { wb->setColumnWidth(c, std::min(255.0, std::max(widths[size_t(c)], 2) * 1.1 + 2)); });
    };
    startSheet();
    step([&] {
        if (!rs.BOF()) rs.MoveFirst();
    });
    // Progress in an application-modal window: the program stays responsive, nothing is
    // closed under the export, and Stop keeps the records so far in the workbook.
    std::unique_ptr<ExporterSupport::frmStatus> status;
    step([&] {
        status = std::make_unique<ExporterSupport::frmStatus>(QApplication::activeWindow(),
                                                      QStringLiteral("Exporting to Spreadsheet Workbook..."));
        status->show();
        QCoreApplication::processEvents();
    });
    long long count = 0;
    int row = 1;
    // The loop ends at the end of the records, and also when the recordset fails to move.
    while (step([&] {
        if (rs.EOF_()) throw 0;
    })) {
        if (row == Workbook::MaxRows) {
            fitColumns();
            startSheet();
            row = 1;
        }
        for (int c = 0; c < columns; ++c)
            step([&] { widths[size_t(c)] = std::max(widths[size_t(c)], putValue(*wb, row, c, fields[size_t(c)])); });
        ++row;
        if (status && status->tick(++count)) break;
        if (!step([&] { rs.MoveNext(); })) break;
    }
    status.reset();
    fitColumns();
    const bool whole = step([&] { wb->close(); });
    wb.reset();
    if (!whole) {
        QFile::remove(path);   // no half a workbook left behind
        return;
    }
    int opened = 0;
    step([&] { opened = spreadsheet::OpenWorkbook(path); });
    if (opened <= 32) step([&] { keepWorkbook(path); });
}

} // namespace Sheetor
