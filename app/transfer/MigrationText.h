#pragma once
// The statements of the database migration, built from the source catalogue: column types,
// CREATE TABLE with its primary key, index and constraint names, the row batches' literals.
// Every name goes through QuoteIdent and every text through QuoteLiteral; numbers, dates and
// times are written the same way in every locale.
#include "platform/catalog/Catalog.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace migration {

struct Options {
    bool notNull = true, indexes = true, primaryKey = true;
    bool lcaseTables = true, lcaseColumns = true, lcaseIndexes = true;
};

QString TableName(const QString& source, const Options& o);
QString ColumnName(const QString& source, const Options& o);

// The column's type from the mapped one: char-like types get their size (8089 and more
// become text, `tooLong` is then set), numeric gets precision and scale.
QString ColumnType(const catalog::Column& c, const QString& mapped, bool* tooLong = nullptr);
// A type text from the map cut into its parts when it is one type name and nothing more: a
// name, optionally schema-qualified ("pg_catalog.text"), or one of the standard names of
// several words ("double precision"), with an optional length or precision and scale
// ("varchar(20)", "numeric(19,4)") and an optional "[]". Anything else ("int REFERENCES t",
// "text DEFAULT session_user") gives nothing, so it cannot change what the statement does.
struct TypeName {
    QString name;        // what the server resolves: the name and its "[]"
    QString modifiers;   // "(20)", "(19,4)" or empty
};
std::optional<TypeName> ParseTypeName(const QString& type);
bool PlainTypeName(const QString& type);
// One column definition as the column list holds it (without the ", " that follows).
QString ColumnDefinition(const catalog::Column& c, const QString& type, const Options& o);

// CREATE TABLE from the column definitions, with the table's primary-key index when asked.
QString CreateTable(const catalog::Table& t, const QStringList& definitions, const Options& o);

// The index's name in the target: T_I_idx, cut to 26 characters and "-k" added when T_I
// has 28 characters or more.
QString IndexTargetName(const QString& table, const QString& index, int position, bool lower);
QString CreateIndex(const catalog::Table& t, const catalog::Index& x, int position, const Options& o);

QString RuleWord(int rule);
// The first 28 characters of the key's name and "_fk".
QString ConstraintName(const QString& key, bool lower);
QString AddForeignKey(const QString& table, const catalog::Key& k, const Options& o);

// A value as an SQL literal for a column of the field's ADO type: NULL, a number, or a quoted
// text, date, time, timestamp or bytea literal.
QString ValueLiteral(const QVariant& v, int adoType);
// The same value as the text the server reads it from; nothing for NULL.
std::optional<QString> ValueText(const QVariant& v, int adoType);
// Whether values of the ADO type are exact numbers (currency, decimal, numeric).
bool ExactNumberType(int adoType);
// "INSERT INTO t (cols) VALUES " and the tuples, one per row.
QString InsertHead(const QString& table, const QStringList& fields, const Options& o);
QString Tuple(const QStringList& literals);
// The text between dollar quotes whose tag does not occur in it.
QString DollarQuoted(const QString& body);

} // namespace migration
