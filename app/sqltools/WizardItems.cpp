/*
 * Builds the query wizard's SQL fragments and reads the names back out of them. The readers rest
 * on ScanQuotedIdent, which walks the quotes instead of searching for separators, so blanks and
 * periods inside names do no harm. Builders and readers share one layout: a change to the order or
 * blanks in JoinItem must be matched in TablesOfJoinItem, and likewise for SortItem and
 * ColumnOfSortItem.
 */
#include "WizardItems.h"
#include "SqlText.h"

namespace sqltools {

namespace {
const QString kJoin = QStringLiteral(" JOIN ");
const QString kOn = QStringLiteral(" ON ");

// A column item at `pos`: a table identifier, a period, a column identifier.
int scanColumnItem(const QString& text, int pos, QString* tableItem) {
    // In "t"."id" read from 0, the period is at 3 and the column runs from 4 to the returned 8.
    // The table item keeps its quotes and is set only when both parts have been read.
    const int afterTable = ScanQuotedIdent(text, pos);
    if (afterTable < 0 || afterTable >= text.size() || text.at(afterTable) != QLatin1Char('.')) return -1;
    const int end = ScanQuotedIdent(text, afterTable + 1);
    if (end < 0) return -1;
    if (tableItem) *tableItem = text.mid(pos, afterTable - pos);
    return end;
}
} // namespace

int ScanQuotedIdent(const QString& text, int pos, QString* name) {
    if (pos < 0 || pos >= text.size() || text.at(pos) != QLatin1Char('"')) return -1;
    QString out;
    for (int i = pos + 1; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('"')) {
            out += text.at(i);
            continue;
        }
        // A doubled quote is one quote of the name, a single one ends it: "a""b" gives the name
        // a"b and returns 6. Without a closing quote the result is -1 and name stays untouched.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            out += QLatin1Char('"');
            ++i;
            continue;
        }
        if (name) *name = out;
        return i + 1;
    }
    return -1;
}

QString TableItem(const QString& tableName) { return basMisc::QuoteIdent(tableName); }

QString ColumnItem(const QString& tableItem, const QString& columnName) {
    return tableItem + QLatin1Char('.') + basMisc::QuoteIdent(columnName);
}

QString JoinItem(const QString& joinType, const QString& joinedTableItem, const QString& column1,
                 const QString& op, const QString& column2) {
    return joinType + kJoin + joinedTableItem + kOn + column1 + QLatin1Char(' ') + op + QLatin1Char(' ') + column2;
}

QString CriterionItem(const QString& booleanPrefix, const QString& columnItem, const QString& op,
                      const QString& value) {
    // The value exactly as typed: 'Ann' with its quotes, 6, or another column ("t"."id").
    // The statement goes to the user's own SQL window, to be read and run by the user.
    const QString& literal = value;
    QString part;
    if (op == QLatin1String("LIKE"))
        part = QStringLiteral(" ~~ ") + literal;
    else if (op == QLatin1String("NOT LIKE"))
        part = QStringLiteral(" !~~ ") + literal;
    else if (op == QLatin1String("IS NULL") || op == QLatin1String("IS NOT NULL"))
        part = QLatin1Char(' ') + op;
    else
        part = QLatin1Char(' ') + op + QLatin1Char(' ') + literal;
    // An empty prefix adds no blank, so the item then begins with its column.
    const QString prefix = booleanPrefix.isEmpty() ? QString() : booleanPrefix + QLatin1Char(' ');
    return prefix + columnItem + part;
}

QString SortItem(const QString& columnItem, bool descending) {
    return columnItem + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString ColumnOfSortItem(const QString& sortItem) {
    // Cuts " DESC" (5 characters) or else " ASC" (4), blank included: "a" DESC becomes "a". The
    // text must come from SortItem, since four characters go even when neither ending is there.
    return sortItem.endsWith(QLatin1String("DESC")) ? sortItem.left(sortItem.size() - 5) : sortItem.left(sortItem.size() - 4);
}

QString NameOfTableItem(const QString& tableItem) {
    QString name;
    // The identifier must fill the whole text; trailing characters give an empty name, and so does
    // a failed scan, as -1 never equals a size.
    return ScanQuotedIdent(tableItem, 0, &name) == tableItem.size() ? name : QString();
}

QString TablePartOfColumnItem(const QString& columnItem) {
    QString table;
    // A custom column such as "t"."id" + 1 scans up to 8 but is longer, so it yields no table.
    return scanColumnItem(columnItem, 0, &table) == columnItem.size() ? table : QString();
}

QString JoinedTableOfJoinItem(const QString& joinItem) {
    const auto tables = TablesOfJoinItem(joinItem);
    return tables.isEmpty() ? QString() : tables.first();
}

// For INNER JOIN "b" ON "a"."id" = "b"."id" the table is read at 11, the left column at 18 and the
// right one from 29 to the end at 37. The result is "b", "a", "b": the joined table comes first,
// as JoinedTableOfJoinItem expects, and repeats are kept.
QStringList TablesOfJoinItem(const QString& joinItem) {
    // The join type holds no quote, so the first " JOIN " is the keyword.
    const int j = int(joinItem.indexOf(kJoin));
    if (j < 0) return {};
    const int tableStart = j + int(kJoin.size());
    const int tableEnd = ScanQuotedIdent(joinItem, tableStart);
    if (tableEnd < 0 || joinItem.mid(tableEnd, kOn.size()) != kOn) return {};
    QString left, right;
    const int leftEnd = scanColumnItem(joinItem, tableEnd + int(kOn.size()), &left);
    if (leftEnd < 0) return {};
    // The operator lies between two blanks and holds no quote.
    const int opEnd = int(joinItem.indexOf(QLatin1Char(' '), leftEnd + 1));
    if (joinItem.mid(leftEnd, 1) != QLatin1String(" ") || opEnd < 0) return {};
    // The right column has to reach the end of the text, so an item with anything after it is
    // refused.
    if (scanColumnItem(joinItem, opEnd + 1, &right) != joinItem.size()) return {};
    return {joinItem.mid(tableStart, tableEnd - tableStart), left, right};
}

} // namespace sqltools
