/*
 * Turns property texts, field values and typed input into what the grid shows and accepts. The
 * semicolon lists are split and padded to the column count, and a width entry is read by its
 * leading number. Field values become display text, and typed text is checked against the field's
 * type before it is written. setCell and cellValue belong together: the first may shorten what a
 * cell shows, the second still returns the whole value.
 */
#include "GridText.h"
#include "platform/ui/ShownText.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QTreeWidgetItem>

namespace tabrix {

QStringList splitEntries(const QString& text) {
    // Qt splits an empty text into one empty entry, so the case is taken out first.
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char(';'));
}

QStringList widthEntries(const QString& columnWidths, int count) {
    // For "100;;300" and a count of 4 the result is 100, 1440, 300, 1440; with a count of 1 only
    // 100 remains.
    QStringList w = splitEntries(columnWidths);
    while (w.size() > count) w.removeLast();
    while (w.size() < count) w << QString();
    for (QString& e : w)
        if (e.isEmpty()) e = QStringLiteral("1440");
    return w;
}

double leadingNumber(const QString& entry) {
    // Leading blanks, a sign and forms like ".5" are accepted, and reading stops at the first
    // character that does not fit: "1e3" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(entry);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

QString fieldText(const ado::Field& f) {
    if (f.IsNull()) return {};
    switch (f.Type()) {
    case ado::adBoolean: return f.Value().toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // dates and times as the server wrote them (era, offset, infinity)
    default: return f.Text();
    }
}

bool suitsField(const QString& text, int adoType) {
    const QString t = text.trimmed();
    bool ok = true;
    switch (adoType) {
    case ado::adTinyInt: case ado::adSmallInt: case ado::adInteger: case ado::adBigInt: case ado::adUnsignedTinyInt:
        t.toLongLong(&ok);
        return ok;
    case ado::adSingle: case ado::adDouble: case ado::adCurrency: case ado::adDecimal: case ado::adNumeric:
        t.toDouble(&ok);
        return ok;
    case ado::adBoolean: {
        static const QStringList words{QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("yes"),
                                       QStringLiteral("no"), QStringLiteral("t"), QStringLiteral("f"),
                                       QStringLiteral("y"), QStringLiteral("n"), QStringLiteral("on"),
                                       QStringLiteral("off"), QStringLiteral("1"), QStringLiteral("0")};
        return words.contains(t.toLower());
    }
    // Other types pass unchecked, and converting the text is left to the recordset.
    default: return true;
    }
}

namespace {
// the whole value of a cell whose shown text is cut; absent when the text is the value
constexpr int kValueRole = Qt::UserRole + 2;
constexpr qsizetype kCellLimit = 1000;
constexpr int kCellLines = 4;
} // namespace

void setCell(QTreeWidgetItem* item, int column, const QString& value) {
    const QString shown = ui::ShownText(value, kCellLimit, kCellLines);
    item->setText(column, shown);
    // Equal lengths mean nothing was cut. The empty QVariant then also removes a longer value
    // stored earlier, which cellValue would otherwise still return.
    item->setData(column, kValueRole, shown.size() == value.size() ? QVariant() : QVariant(value));
}

QString cellValue(const QTreeWidgetItem* item, int column) {
    const QVariant whole = item->data(column, kValueRole);
    return whole.isValid() ? whole.toString() : item->text(column);
}

} // namespace tabrix
