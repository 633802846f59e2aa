#pragma once
// A spreadsheet workbook written as an .xlsx file. Rows go to the file as they are written
// (rows in order, each row's cells left to right), so a sheet of a million rows costs little
// memory; the file is complete after close(). Rows and columns count from 0.
//
//   spreadsheet::Workbook wb(path);
//   wb.addSheet();
//   wb.writeText(0, 0, "name", spreadsheet::Style::Bold);
//   wb.writeNumber(1, 0, 42);
//   wb.close();
//   spreadsheet::OpenWorkbook(path);
#include "platform/err/Err.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>

namespace spreadsheet {

enum class Style { General, Bold, Text, Date, DateTime, Time };

class Workbook {
public:
    static constexpr int MaxRows = 1048576;      // rows of one sheet
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;  // characters of one cell

    // Raises platform::Error when the workbook cannot be started.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet ("Sheet1", "Sheet2", ... when unnamed); the cells below go to it.
    void addSheet(const QString& name = {});
    int sheetCount() const;

    // Cells the sheet cannot hold (past its last row or column) are left out; false then.
    // Text longer than a cell holds is cut to MaxTextLength characters.
    bool writeText(int row, int col, const QString& text, Style style = Style::Text);
    bool writeNumber(int row, int col, double value, Style style = Style::General);
    bool writeBool(int row, int col, bool value);
    // Dates from 1900-03-01 to 9999-12-31 (the range a sheet's serial dates have); false
    // (and nothing written) outside it.
    bool writeDate(int row, int col, const QDate& date);
    bool writeDateTime(int row, int col, const QDateTime& dateTime);
    bool writeTime(int row, int col, const QTime& time);
    void setColumnWidth(int col, double characters);

    // Writes the file; raises platform::Error when it cannot.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Opens the file with the desktop's handler; the result follows the shell rule (above 32 is
// success), shell::ErrNoAssociation when the desktop names no program for workbooks. Tests
// replace the desktop with a hook; an empty hook restores it.
int OpenWorkbook(const QString& path);
using OpenHook = std::function<int(const QString& path)>;
void setOpenHook(OpenHook hook);

} // namespace spreadsheet
