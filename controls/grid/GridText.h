#pragma once
// The texts the grid derives from its properties and from field values.
#include "platform/ado/Ado.h"
#include <QString>
#include <QStringList>

class QTreeWidgetItem;

namespace tabrix {

// "A;;C" -> A, "", C; the empty text gives no entries.
QStringList splitEntries(const QString& text);
// The width list made exactly `count` entries long, empty entries replaced by "1440".
QStringList widthEntries(const QString& columnWidths, int count);
// The number at the start of a width entry ("100", "12.5px" -> 12.5); 0 when it starts otherwise.
double leadingNumber(const QString& entry);
// A field's value of the current record as the list shows it: "" for NULL, dates and times
// with four-digit years, truth values as True and False.
QString fieldText(const ado::Field& f);
// Whether a box's text can be written to a field of this type; numbers and truth values are
// checked here, as the recordset would when it converts the text.
bool suitsField(const QString& text, int adoType);

// A list cell shows a bounded beginning of its value (a few lines, as the result list does):
// laying out a value of megabytes stalls the program. The item keeps the whole value beside
// the shown text, and everything handed on from a row (the host's row data, the old values of
// an edit) is read through cellValue.
void setCell(QTreeWidgetItem* item, int column, const QString& value);
QString cellValue(const QTreeWidgetItem* item, int column);

} // namespace tabrix
