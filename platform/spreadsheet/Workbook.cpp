/*
 * Writes cells through libxlsxwriter, with the library's pointers kept in Impl. The constructor
 * prepares the workbook and its formats, addSheet makes the newest sheet the target of the write
 * methods, and close() assembles the file. Dates and times are turned into serial numbers and go
 * through writeNumber, which checks the position for them. A cell that cannot be written is
 * answered with false, while failing to start, to add a sheet or to close raises platform::Error.
 */
#include "Workbook.h"
#include <QDir>
#include <QFile>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

namespace spreadsheet {

namespace {
const QString kSource = QStringLiteral("Spreadsheet");
const QDate kEpoch(1899, 12, 30);      // serial day 0 of the sheet's dates
const QDate kFirstDate(1900, 3, 1);    // serials before it are off by the 1900 leap-day rule
const QDate kLastDate(9999, 12, 31);
} // namespace

struct Workbook::Impl {
    lxw_workbook* book = nullptr;
    std::vector<lxw_worksheet*> sheets;
    // Indexed by the value of Style, so the size has to match that enum; the formats belong to the
    // workbook.
    lxw_format* formats[6] = {};
    QByteArray path, tmpdir;

    lxw_worksheet* sheet() const { return sheets.empty() ? nullptr : sheets.back(); }
    lxw_format* format(Style s) const { return formats[int(s)]; }
    // Also false before the first addSheet, so a write without a sheet is refused before a null
    // pointer reaches the library.
    bool fits(int row, int col) const { return sheet() && row >= 0 && row < MaxRows && col >= 0 && col < MaxColumns; }
};

Workbook::Workbook(const QString& path) : d(std::make_unique<Impl>()) {
    d->path = QFile::encodeName(path);
    d->tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // Only the current row is held in memory, so a row cannot be changed once a later one has been
    // started.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = d->tmpdir.data();
    options.use_zip64 = LXW_TRUE;  // a large sheet passes the 4 GB the plain zip format holds
    d->book = workbook_new_opt(d->path.constData(), &options);
    if (!d->book)
        throw platform::Error(75, QStringLiteral("The workbook ") + path + QStringLiteral(" cannot be created."), kSource);
    // A null format means the library's default cell format.
    d->formats[int(Style::General)] = nullptr;
    d->formats[int(Style::Bold)] = workbook_add_format(d->book);
    format_set_bold(d->formats[int(Style::Bold)]);
    format_set_num_format(d->formats[int(Style::Bold)], "@");
    d->formats[int(Style::Text)] = workbook_add_format(d->book);
    format_set_num_format(d->formats[int(Style::Text)], "@");
    d->formats[int(Style::Date)] = workbook_add_format(d->book);
    format_set_num_format(d->formats[int(Style::Date)], "yyyy-mm-dd");
    d->formats[int(Style::DateTime)] = workbook_add_format(d->book);
    format_set_num_format(d->formats[int(Style::DateTime)], "yyyy-mm-dd hh:mm:ss");
    d->formats[int(Style::Time)] = workbook_add_format(d->book);
    format_set_num_format(d->formats[int(Style::Time)], "hh:mm:ss");
}

// The return code is dropped here, so only close() tells the caller that the file could not be
// written.
Workbook::~Workbook() {
    // An unfinished workbook is still closed, so its temporary files go.
    if (d->book) workbook_close(d->book);
}

void Workbook::addSheet(const QString& name) {
    const QByteArray n = name.toUtf8();
    lxw_worksheet* s = workbook_add_worksheet(d->book, name.isEmpty() ? nullptr : n.constData());
    if (!s) throw platform::Error(5, QStringLiteral("The sheet ") + name + QStringLiteral(" cannot be added."), kSource);
    d->sheets.push_back(s);
}

int Workbook::sheetCount() const { return int(d->sheets.size()); }

bool Workbook::writeText(int row, int col, const QString& text, Style style) {
    if (!d->fits(row, col)) return false;
    const QByteArray t = (text.size() > MaxTextLength ? text.left(MaxTextLength) : text).toUtf8();
    return worksheet_write_string(d->sheet(), lxw_row_t(row), lxw_col_t(col), t.constData(), d->format(style)) == LXW_NO_ERROR;
}

bool Workbook::writeNumber(int row, int col, double value, Style style) {
    // NaN and infinity have no form in a sheet's number cell.
    if (!d->fits(row, col) || !std::isfinite(value)) return false;
    return worksheet_write_number(d->sheet(), lxw_row_t(row), lxw_col_t(col), value, d->format(style)) == LXW_NO_ERROR;
}

bool Workbook::writeBool(int row, int col, bool value) {
    if (!d->fits(row, col)) return false;
    return worksheet_write_boolean(d->sheet(), lxw_row_t(row), lxw_col_t(col), value ? 1 : 0, nullptr) == LXW_NO_ERROR;
}

bool Workbook::writeDate(int row, int col, const QDate& date) {
    if (!date.isValid() || date < kFirstDate || date > kLastDate) return false;
    // 1900-03-01 lies 61 days after kEpoch and is written as 61.
    return writeNumber(row, col, double(kEpoch.daysTo(date)), Style::Date);
}

bool Workbook::writeDateTime(int row, int col, const QDateTime& t) {
    if (!t.isValid() || t.date() < kFirstDate || t.date() > kLastDate) return false;
    // The whole part counts days and the fraction is the share of the day gone by: 1900-03-01
    // 18:00 gives 61 + 64800000 / 86400000 = 61.75.
    const double serial = double(kEpoch.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
    return writeNumber(row, col, serial, Style::DateTime);
}

bool Workbook::writeTime(int row, int col, const QTime& time) {
    if (!time.isValid()) return false;
    return writeNumber(row, col, time.msecsSinceStartOfDay() / 86400000.0, Style::Time);
}

void Workbook::setColumnWidth(int col, double characters) {
    if (!d->sheet() || col < 0 || col >= MaxColumns) return;
    worksheet_set_column(d->sheet(), lxw_col_t(col), lxw_col_t(col), characters, nullptr);
}

void Workbook::close() {
    lxw_workbook* book = d->book;
    // workbook_close frees the workbook even when it fails, so the pointer is cleared beforehand
    // and the destructor finds nothing to close after the throw.
    d->book = nullptr;
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        throw platform::Error(75, QStringLiteral("The workbook ") + QFile::decodeName(d->path) +
                                      QStringLiteral(" cannot be written: ") + QString::fromUtf8(lxw_strerror(rc)),
                              kSource);
}

} // namespace spreadsheet
