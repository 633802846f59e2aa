#pragma once
// The statement pieces of the add-column dialog, the table designer and the constraint builder,
// as functions of their inputs alone. Names go in as quoted identifiers; defaults and CHECK
// expressions are SQL the user wrote and go in as typed.
#include <QString>
#include <QStringList>

namespace tables {

// A type with its length boxes as the windows hold them: `length` is the box every length
// type enables (a character type's length), `second` the box shown for numeric alone, holding
// the precision in the designer and the scale in the add-column dialog. Empty or unused boxes
// drop out; with no length at all the type name is written quoted.
struct TypeSpec {
    QString type;
    bool lengthOn = false;
    QString length;
    bool secondOn = false;
    QString second;
    bool secondIsPrecision = false;
};

// The add-column dialog.
struct NewColumn {
    QString name;
    TypeSpec type;
    QString defaultText;
};
// The preview: ALTER TABLE line, the ADD COLUMN line, and the SET DEFAULT statement when there
// is a default; CR LF between lines.
QString AddColumnPreview(const QString& quotedTable, const NewColumn& c);
// The statements Add runs, one line each.
QStringList AddColumnStatements(const QString& quotedTable, const NewColumn& c);

// The designer's column fragment: name, type, DEFAULT, NOT NULL, PRIMARY KEY.
struct ColumnDefinition {
    QString name;
    TypeSpec type;
    QString defaultText;
    bool notNull = false;
    bool primaryKey = false;
};
QString ColumnFragment(const ColumnDefinition& c);
// The sequence of a table's serial column, as one quoted identifier.
QString SerialSequence(const QString& table);
// The serial column's fragment. On servers with schemas the sequence's name is written quoted
// inside the literal, so a mixed-case table name reaches its sequence.
QString SerialFragment(const QString& column, const QString& table, bool quotedSequence);
QString CreateSequenceStatement(const QString& table);
// Ties the serial column's sequence to its column, so that dropping the table (or the column)
// drops the sequence too; servers after 7.x only.
QString SerialOwnedStatement(const QString& table, const QString& column);

struct TableDesign {
    QString name;
    QStringList columns, constraints, inherits;
};
// The preview laid out on lines, and the statement sent, on one line.
QString CreateTablePreview(const TableDesign& d);
QString CreateTableStatement(const TableDesign& d);

// The constraint builder.
enum class ConstraintKind { PrimaryKey, Unique, Check, ForeignKey };
struct ConstraintChoice {
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    QString name;
    QStringList columns;            // ticked, in list order
    QString check;
    QString referencedTable;
    QStringList referencedColumns;  // ticked, in list order
};
QString ConstraintClause(const ConstraintChoice& c);
// The column name at the head of a designer fragment (its leading quoted identifier).
QString FragmentColumnName(const QString& fragment);
// The release number read from a version text's 14 characters after the product word
// ("PostgreSQL 7.0.3 on ..." reads 7.0); 0 when they do not start with a number.
double VersionNumber(const QString& versionText);

} // namespace tables
