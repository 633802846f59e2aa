#include "AssembleSelect.h"
#include "SqlText.h"
#include "WizardItems.h"
#include <QRegularExpression>
#include <QSet>

namespace sqltools {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("  ");

QString indentedList(const QStringList& items) {
    QStringList lines;
    for (const QString& item : items) lines << kIndent + item;
    return lines.join(QLatin1String(",") + kCrLf);
}

QString countText(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(text).hasMatch()) return text;
    return basMisc::QuoteLiteral(text);
}
} // namespace

QString AssembleSelect(const SelectParts& p) {
    const QString columnBlock = indentedList(p.columns);

    // The tables the join chain names: the primary table and every table a join refers to,
    // also only inside a column of its ON clause. Compared as whole table items, so a table
    // whose quoted name happens to stand inside a column reference still gets listed.
    QString joinBlock;
    QSet<QString> joined;
    if (!p.joins.isEmpty()) {
        joinBlock = kIndent + p.primaryTable;
        joined.insert(p.primaryTable);
        for (const QString& join : p.joins) {
            joinBlock += kCrLf + kIndent + join;
            for (const QString& t : TablesOfJoinItem(join)) joined.insert(t);
        }
    }
    QStringList others;
    for (const QString& table : p.tables)
        if (!joined.contains(table)) others << table;
    const QString otherBlock = indentedList(others);

    QString fromBlock;
    if (!joinBlock.isEmpty() && !otherBlock.isEmpty())
        fromBlock = joinBlock + QLatin1Char(',') + kCrLf + otherBlock;
    else
        fromBlock = joinBlock.isEmpty() ? otherBlock : joinBlock;

    QString sql = p.distinct ? QStringLiteral("SELECT DISTINCT") : QStringLiteral("SELECT ");
    sql += kCrLf + columnBlock + kCrLf;
    sql += QStringLiteral("FROM ") + kCrLf + fromBlock + kCrLf;
    if (!p.criteria.isEmpty()) {
        sql += QStringLiteral("WHERE ") + kCrLf;
        for (const QString& c : p.criteria) sql += kIndent + c + QLatin1Char(' ') + kCrLf;
    }
    if (!p.sort.isEmpty()) sql += QStringLiteral("ORDER BY ") + kCrLf + indentedList(p.sort) + kCrLf;
    if (p.limit) sql += QStringLiteral("LIMIT ") + countText(p.limitText) + QLatin1Char(' ') + kCrLf;
    if (p.offset) sql += QStringLiteral("OFFSET ") + countText(p.offsetText) + QLatin1Char(' ') + kCrLf;
    return sql;
}

} // namespace sqltools
