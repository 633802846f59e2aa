/*
 * Builds the SQL text for adding columns and creating tables, serial sequences and constraints by
 * joining strings; nothing here runs it. Column and type wording is shared through typeText, and
 * each preview has a counterpart that returns the text to send. The CREATE TABLE functions quote
 * the table's own name only, so the column, constraint and parent strings in a TableDesign must
 * arrive as finished SQL.
 */
#include "TableClauses.h"
#include "SqlText.h"

namespace tables {
namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString Indent = QStringLiteral("\r\n    ");

QString typeText(const TypeSpec& t) {
    if (t.secondOn && !t.second.isEmpty()) {
        // The two boxes swap roles here: second "10" with length "2" is (10,2) when
        // secondIsPrecision is set, and length "10" with second "2" gives the same (10,2) when it
        // is not.
        const QString precision = t.secondIsPrecision ? t.second : (t.lengthOn ? t.length : QString());
        const QString scale = t.secondIsPrecision ? (t.lengthOn ? t.length : QString()) : t.second;
        if (!precision.isEmpty() && !scale.isEmpty()) return t.type + QLatin1Char('(') + precision + QLatin1Char(',') + scale + QLatin1Char(')');
        if (!precision.isEmpty()) return t.type + QLatin1Char('(') + precision + QLatin1Char(')');
        // a scale without a precision: the server takes neither
        if (!t.secondIsPrecision) return basMisc::QuoteIdent(t.type);
    }
    if (t.lengthOn && !t.length.isEmpty()) return t.type + QLatin1Char('(') + t.length + QLatin1Char(')');
    return basMisc::QuoteIdent(t.type);
}

QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << basMisc::QuoteIdent(n);
    return q.join(QStringLiteral(", "));
}
} // namespace

QString AddColumnPreview(const QString& quotedTable, const NewColumn& c) {
    const bool twoLengths = c.type.secondOn && !c.type.second.isEmpty();
    QString s = QStringLiteral("ALTER TABLE ") + quotedTable + CrLf + (twoLengths ? QStringLiteral(" ADD COLUMN ") : QStringLiteral("  ADD COLUMN ")) +
                basMisc::QuoteIdent(c.name) + QLatin1Char(' ') + typeText(c.type);
    // No semicolon parts the two statements, so this text is for display; AddColumnStatements
    // returns them as separate entries.
    if (!c.defaultText.isEmpty())
        s += CrLf + QStringLiteral("ALTER TABLE ") + quotedTable + QStringLiteral(" ALTER COLUMN ") + basMisc::QuoteIdent(c.name) +
             QStringLiteral(" SET DEFAULT ") + c.defaultText;
    return s;
}

QStringList AddColumnStatements(const QString& quotedTable, const NewColumn& c) {
    QStringList out{QStringLiteral("ALTER TABLE ") + quotedTable + QStringLiteral(" ADD COLUMN ") + basMisc::QuoteIdent(c.name) +
                    QLatin1Char(' ') + typeText(c.type)};
    // Must run after the ADD COLUMN, which creates the column it names. SET DEFAULT affects later
    // inserts only, so existing rows keep NULL in the new column.
    if (!c.defaultText.isEmpty())
        out << QStringLiteral("ALTER TABLE ") + quotedTable + QStringLiteral(" ALTER COLUMN ") + basMisc::QuoteIdent(c.name) +
                   QStringLiteral(" SET DEFAULT ") + c.defaultText;
    return out;
}

// The quoted name has to stay first, because FragmentColumnName reads it back from there.
QString ColumnFragment(const ColumnDefinition& c) {
    QString s = basMisc::QuoteIdent(c.name) + QLatin1Char(' ') + typeText(c.type);
    if (!c.defaultText.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.defaultText;
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    if (c.primaryKey) s += QStringLiteral(" PRIMARY KEY");
    return s;
}

// The suffix is added before quoting so the whole is one identifier: Orders gives
// "Orders_pkey_id".
QString SerialSequence(const QString& table) { return basMisc::QuoteIdent(table + QStringLiteral("_pkey_id")); }

QString SerialFragment(const QString& column, const QString& table, bool quotedSequence) {
    // nextval parses its string as an identifier and folds unquoted letters to lower case. For
    // column id of table Orders the quoted form ends up as nextval('"Orders_pkey_id"').
    const QString sequence = quotedSequence ? SerialSequence(table) : table + QStringLiteral("_pkey_id");
    // where the sequence's name is quoted the server has schemas, and the function is bound to
    // the catalogue's own
    return basMisc::QuoteIdent(column) +
           (quotedSequence ? QStringLiteral(" int4 DEFAULT pg_catalog.nextval(") : QStringLiteral(" int4 DEFAULT nextval(")) +
           basMisc::QuoteLiteral(sequence) +
           QStringLiteral(") PRIMARY KEY");
}

// Run this before the CREATE TABLE that uses SerialFragment: newer servers look the sequence up
// when they store the default.
QString CreateSequenceStatement(const QString& table) { return QStringLiteral("CREATE SEQUENCE ") + SerialSequence(table); }

// Both the table and the sequence must exist by now, so this follows CREATE TABLE. The table is
// quoted as a single identifier, so a schema prefix would become part of its name.
QString SerialOwnedStatement(const QString& table, const QString& column) {
    return QStringLiteral("ALTER SEQUENCE ") + SerialSequence(table) + QStringLiteral(" OWNED BY ") + basMisc::QuoteIdent(table) +
           QLatin1Char('.') + basMisc::QuoteIdent(column);
}

QString CreateTablePreview(const TableDesign& d) {
    QString s = QStringLiteral("CREATE TABLE ") + basMisc::QuoteIdent(d.name) + QStringLiteral(" (");
    auto lines = [&s](const QStringList& items) {
        for (qsizetype i = 0; i + 1 < items.size(); ++i) s += Indent + items.at(i) + QStringLiteral(", ");
        // An empty list still adds one blank indented line, and the test keeps last() from being
        // called on it.
        s += Indent + (items.isEmpty() ? QString() : items.last());
    };
    lines(d.columns);
    if (!d.constraints.isEmpty()) s += QStringLiteral(", ");
    lines(d.constraints);
    if (!d.inherits.isEmpty()) {
        s += QStringLiteral(")") + CrLf + QStringLiteral("  INHERITS (");
        lines(d.inherits);
    }
    // Closes the INHERITS list when there is one, otherwise the column list, which the branch
    // above has already closed in the other case.
    return s + QStringLiteral(")");
}

QString CreateTableStatement(const TableDesign& d) {
    // columns and clauses in one list, so clauses without columns (a child of parents) still read
    QString s = QStringLiteral("CREATE TABLE ") + basMisc::QuoteIdent(d.name) + QStringLiteral(" (") +
                (d.columns + d.constraints).join(QStringLiteral(", "));
    // A child with no columns of its own comes out as CREATE TABLE "c" () INHERITS ("p").
    if (!d.inherits.isEmpty()) s += QStringLiteral(") INHERITS (") + d.inherits.join(QStringLiteral(", "));
    return s + QStringLiteral(")");
}

QString ConstraintClause(const ConstraintChoice& c) {
    // Indexed by the enum's value, so the order must match ConstraintKind. Each entry opens a
    // parenthesis that the switch below closes.
    static const char* const words[] = {"PRIMARY KEY (", "UNIQUE (", "CHECK (", "FOREIGN KEY ("};
    const QString word = QString::fromLatin1(words[int(c.kind)]);
    QString s = c.name.isEmpty() ? word : QStringLiteral("CONSTRAINT ") + basMisc::QuoteIdent(c.name) + QLatin1Char(' ') + word;
    switch (c.kind) {
    case ConstraintKind::Check: s += c.check + QLatin1Char(')'); break;
    case ConstraintKind::ForeignKey:
        // The server pairs the two column lists by position, so their order and length must agree.
        s += quotedList(c.columns) + QStringLiteral(") REFERENCES ") + basMisc::QuoteIdent(c.referencedTable) + QStringLiteral(" (") +
             quotedList(c.referencedColumns) + QLatin1Char(')');
        break;
    default: s += quotedList(c.columns) + QLatin1Char(')'); break;
    }
    return s;
}

// Undoes identifier quoting: "a""b" int4 gives a"b. A fragment that does not start with a quote,
// such as a CONSTRAINT clause, gives an empty string.
QString FragmentColumnName(const QString& fragment) {
    if (!fragment.startsWith(QLatin1Char('"'))) return {};
    QString name;
    for (qsizetype i = 1; i < fragment.size(); ++i) {
        if (fragment.at(i) == QLatin1Char('"')) {
            // A doubled quote stands for one quote inside the name; a single one ends it.
            if (i + 1 < fragment.size() && fragment.at(i + 1) == QLatin1Char('"')) {
                name += QLatin1Char('"');
                ++i;
                continue;
            }
            break;
        }
        name += fragment.at(i);
    }
    return name;
}

double VersionNumber(const QString& versionText) {
    QString digits;
    bool point = false;
    // Skips the ten letters of "PostgreSQL". From " 7.0.3 on" the loop drops the space, keeps 7.0
    // and stops at the second point.
    for (QChar ch : versionText.mid(10, 14)) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) continue;
        if (ch.isDigit()) {
            digits += ch;
        } else if (ch == QLatin1Char('.') && !point) {
            point = true;
            digits += ch;
        } else {
            break;
        }
    }
    return digits.toDouble();   // "" and "." read as 0
}

} // namespace tables
