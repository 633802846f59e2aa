/*
 * Turns catalogue entries and field values into PostgreSQL text without running anything. The
 * statement builders fold names through TableName and ColumnName, so a table, its indexes, foreign
 * keys and inserts agree only when they are built with the same Options. For rows, ValueText gives
 * a value's plain text, ValueLiteral turns that into SQL, and Tuple and InsertHead assemble the
 * statement. For tables, the finished column definitions are passed to CreateTable.
 */
#include "MigrationText.h"
#include "SqlText.h"
#include "platform/ado/Ado.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <charconv>
#include <cmath>

using basMisc::QuoteIdent;
using basMisc::QuoteLiteral;

namespace migration {

// The statements quote their names, which preserves case: left as Orders, the table could only be
// reached as "Orders" in quotes.
QString TableName(const QString& s, const Options& o) { return o.lcaseTables ? s.toLower() : s; }
QString ColumnName(const QString& s, const Options& o) { return o.lcaseColumns ? s.toLower() : s; }

// Compares the mapped name exactly, so a type that already carries a size, such as varchar(20),
// falls through and is returned as it is.
QString ColumnType(const catalog::Column& c, const QString& mapped, bool* tooLong) {
    if (tooLong) *tooLong = false;
    if (mapped == QLatin1String("char") || mapped == QLatin1String("bpchar") || mapped == QLatin1String("varchar")) {
        // PostgreSQL rejects a length of 0, so a missing or negative size becomes the smallest
        // length allowed.
        if (c.DefinedSize <= 0) return mapped + QStringLiteral("(1)");
        if (c.DefinedSize <= 8088) return mapped + QStringLiteral("(%1)").arg(c.DefinedSize);
        if (tooLong) *tooLong = true;
        return QStringLiteral("text");
    }
    if (mapped == QLatin1String("numeric")) return mapped + QStringLiteral("(%1,%2)").arg(c.Precision).arg(int(c.NumericScale));
    return mapped;
}

// The pattern is anchored at both ends, so text after the type makes the whole match fail. Its
// groups are 1 the schema with its dot, 2 the name, 3 a name of several words, 4 the modifiers and
// 5 the "[]".
std::optional<TypeName> ParseTypeName(const QString& type) {
    static const QRegularExpression re(QStringLiteral(
        "^(?:((?:[A-Za-z_][A-Za-z0-9_$]*|\"[^\"]+\")\\.)?([A-Za-z_][A-Za-z0-9_$]*|\"[^\"]+\")|"
        "(double precision|character varying|bit varying|(?:timestamp|time) with(?:out)? time zone))"
        "(\\([0-9]{1,4}(?:,[0-9]{1,4})?\\))?(\\[\\])?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(type.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    TypeName t;
    // Joins the brackets to the name and leaves the size apart: pg_catalog.varchar(20)[] gives the
    // name pg_catalog.varchar[] and the modifiers (20).
    t.name = (m.capturedLength(3) ? m.captured(3) : m.captured(1) + m.captured(2)) +
             m.captured(5);
    t.modifiers = m.captured(4);
    return t;
}

bool PlainTypeName(const QString& type) { return ParseTypeName(type).has_value(); }

// The type goes in verbatim, neither quoted nor checked; PlainTypeName is the test for a text that
// comes from the map.
QString ColumnDefinition(const catalog::Column& c, const QString& type, const Options& o) {
    QString d = QuoteIdent(ColumnName(c.Name, o)) + QLatin1Char(' ') + type;
    if (o.notNull && !c.Nullable()) d += QStringLiteral(" NOT NULL");
    return d;
}

// Each definition is followed by ", ". With a primary key the last one separates the columns from
// the PRIMARY KEY clause, otherwise it is cut off.
QString CreateTable(const catalog::Table& t, const QStringList& definitions, const Options& o) {
    QString list;
    for (const QString& d : definitions) list += d + QStringLiteral(", ");
    QString sql = QStringLiteral("CREATE TABLE ") + QuoteIdent(TableName(t.Name, o)) + QStringLiteral(" ( ");
    // Takes the first primary index that has columns. The chop(2) below depends on that: without a
    // column it would cut into the words PRIMARY KEY( instead of a trailing separator.
    const catalog::Index* pk = nullptr;
    if (o.primaryKey)
        for (const catalog::Index& x : t.Indexes)
            if (x.PrimaryKey && !x.Columns.empty()) {
                pk = &x;
                break;
            }
    if (pk) {
        sql += list + QStringLiteral(" PRIMARY KEY(");
        for (const catalog::Column& c : pk->Columns) sql += QuoteIdent(ColumnName(c.Name, o)) + QStringLiteral(", ");
        sql.chop(2);
        sql += QLatin1Char(')');
    } else {
        list.chop(2);
        sql += list;
    }
    return sql + QStringLiteral(" )");
}

// Keeps short names whole: 27 characters plus "_idx" make 31. A longer one, say 30 characters at
// position 3, becomes its first 26 characters and "-3". The position tells apart indexes of one
// table that are equal after the cut, so it must differ for each of them.
QString IndexTargetName(const QString& table, const QString& index, int position, bool lower) {
    const QString joined = table + QLatin1Char('_') + index;
    QString name = joined.size() <= 27 ? joined + QStringLiteral("_idx")
                                       : (joined + QStringLiteral("_idx")).left(26) + QLatin1Char('-') + QString::number(position);
    return lower ? name.toLower() : name;
}

// PostgreSQL keeps index names unique per schema, not per table, which is why the table's name is
// part of the index name. The source spelling is passed in, since lcaseIndexes alone decides the
// case here.
QString CreateIndex(const catalog::Table& t, const catalog::Index& x, int position, const Options& o) {
    QStringList cols;
    for (const catalog::Column& c : x.Columns) cols << QuoteIdent(ColumnName(c.Name, o));
    return QStringLiteral("CREATE ") + (x.Unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
           QuoteIdent(IndexTargetName(t.Name, x.Name, position, o.lcaseIndexes)) + QStringLiteral(" ON ") +
           QuoteIdent(TableName(t.Name, o)) + QStringLiteral(" USING btree (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString RuleWord(int rule) {
    switch (rule) {
    case catalog::adRICascade: return QStringLiteral("CASCADE");
    case catalog::adRISetNull: return QStringLiteral("SET NULL");
    case catalog::adRISetDefault: return QStringLiteral("SET DEFAULT");
    // NO ACTION is also what PostgreSQL assumes when the clause is absent.
    default: return QStringLiteral("NO ACTION");
    }
}

QString ConstraintName(const QString& key, bool lower) {
    const QString n = key.left(28) + QStringLiteral("_fk");
    return lower ? n.toLower() : n;
}

// Both lists are filled in one pass, so column i refers to related column i. The server accepts
// the statement only once the related table exists with a unique or primary key on those columns.
QString AddForeignKey(const QString& table, const catalog::Key& k, const Options& o) {
    QStringList cols, related;
    for (const catalog::Column& c : k.Columns) {
        cols << QuoteIdent(ColumnName(c.Name, o));
        related << QuoteIdent(ColumnName(c.RelatedColumn, o));
    }
    return QStringLiteral("ALTER TABLE ") + QuoteIdent(TableName(table, o)) + QStringLiteral(" ADD CONSTRAINT ") +
           QuoteIdent(ConstraintName(k.Name, o.lcaseIndexes)) + QStringLiteral(" FOREIGN KEY(") + cols.join(QLatin1Char(',')) +
           QStringLiteral(")") + QStringLiteral(" REFERENCES ") + QuoteIdent(TableName(k.RelatedTable, o)) + QStringLiteral(" (") +
           related.join(QLatin1Char(',')) + QStringLiteral(")") + QStringLiteral(" ON DELETE ") + RuleWord(k.DeleteRule) +
           QStringLiteral(" ON UPDATE ") + RuleWord(k.UpdateRule);
}

namespace {

// to_chars without a format writes the shortest text that reads back as the same value, in any
// locale. The special values carry quotes here because they are not numbers in SQL.
template <class T>
QString shortest(T v) {
    if (std::isnan(v)) return QStringLiteral("'NaN'");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("'Infinity'") : QStringLiteral("'-Infinity'");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString timeText(const QTime& t) {
    return t.msec() ? t.toString(QStringLiteral("HH:mm:ss.zzz")) : t.toString(QStringLiteral("HH:mm:ss"));
}

QString dateText(const QDate& d) {
    // Years before 1 are written the server's way.
    if (d.year() < 1) return QStringLiteral("%1-%2-%3 BC").arg(1 - d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

} // namespace

bool ExactNumberType(int t) { return t == ado::adCurrency || t == ado::adDecimal || t == ado::adNumeric; }

namespace {
// Accepts digits with an optional minus and fraction, but no exponent, so ValueLiteral has to look
// for that separately.
bool plainNumber(const QString& s) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(s).hasMatch();
}
} // namespace

// The variant's own type selects the format; adoType matters only for doubles.
std::optional<QString> ValueText(const QVariant& v, int adoType) {
    if (v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double: {
        // A single held in a double is narrowed first, so 0.1 is written as 0.1 and not as
        // 0.10000000149011612.
        QString s = adoType == ado::adSingle ? shortest(float(v.toDouble())) : shortest(v.toDouble());
        // Strips the quotes from 'NaN' and the infinities, because this function returns bare text
        // and ValueLiteral adds its own.
        if (s.startsWith(QLatin1Char('\''))) s = s.mid(1, s.size() - 2);
        return s;
    }
    case QMetaType::Float: {
        QString s = shortest(v.toFloat());
        if (s.startsWith(QLatin1Char('\''))) s = s.mid(1, s.size() - 2);
        return s;
    }
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::QTime: return timeText(v.toTime());
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return dateText(t.date()) + QLatin1Char(' ') + timeText(t.time());
    }
    // The server's hex form for bytea: the bytes 01 and FF become \x01ff.
    case QMetaType::QByteArray: return QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

QString ValueLiteral(const QVariant& v, int adoType) {
    const std::optional<QString> text = ValueText(v, adoType);
    if (!text) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return *text;
    case QMetaType::Double:
    // An exponent such as 1e+20 is recognised by its letter e, which neither NaN nor Infinity
    // contains, so those two end up quoted.
    case QMetaType::Float: return plainNumber(*text) || text->contains(QLatin1Char('e')) ? *text : QuoteLiteral(*text);
    default: break;
    }
    // Exact numbers go as numbers (a money column then takes them whatever the server's
    // currency format), but only when they are nothing but a number.
    if (v.typeId() != QMetaType::Bool && ExactNumberType(adoType) && plainNumber(*text)) return *text;
    // Booleans come here too: a quoted '1' takes the column's type, whereas a bare 1 is an integer
    // that a bool column refuses.
    return QuoteLiteral(*text);
}

// The order of the fields is the order in which each Tuple must list its literals.
QString InsertHead(const QString& table, const QStringList& fields, const Options& o) {
    QStringList cols;
    for (const QString& f : fields) cols << QuoteIdent(ColumnName(f, o));
    return QStringLiteral("INSERT INTO ") + QuoteIdent(TableName(table, o)) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES ");
}

// Tries $corvane$, then $corvane1$, $corvane2$ and so on until the body does not contain the tag;
// the body itself is not escaped.
QString DollarQuoted(const QString& body) {
    QString tag = QStringLiteral("$corvane$");
    for (int n = 1; body.contains(tag); ++n) tag = QStringLiteral("$corvane%1$").arg(n);
    return tag + body + tag;
}

QString Tuple(const QStringList& literals) { return QLatin1Char('(') + literals.join(QStringLiteral(", ")) + QLatin1Char(')'); }

} // namespace migration
