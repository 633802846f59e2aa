#pragma once
// The catalogue of a migration source with the ADOX shape the migration was written against:
// tables with their columns, indexes and keys, and the rows of a table. Two kinds of source:
// an Access file (read with libmdb) and an ODBC datasource (read with the driver manager's
// catalogue functions). Type codes are ADO's DataTypeEnum, rules and key types ADOX's, so the
// migration sees one numbering whatever the source.
#include "platform/err/Err.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace catalog {

enum ColumnAttributes : int { adColFixed = 1, adColNullable = 2 };
enum KeyType : int { adKeyPrimary = 1, adKeyForeign = 2, adKeyUnique = 3 };
enum Rule : int { adRINone = 0, adRICascade = 1, adRISetNull = 2, adRISetDefault = 3 };

struct Column {
    QString Name;
    int Type = 0;               // ADO data type code
    qint32 DefinedSize = 0;     // characters for text, bytes for the rest
    qint32 Precision = 0;
    quint8 NumericScale = 0;
    qint32 Attributes = 0;      // adColFixed, adColNullable
    bool HasDefault = false;
    QString DefaultValue;       // as the source writes it
    QString RelatedColumn;      // for a key's column: the referenced column
    bool Nullable() const { return (Attributes & adColNullable) != 0; }
};

struct Index {
    QString Name;
    bool PrimaryKey = false;
    bool Unique = false;
    std::vector<Column> Columns;  // names only, in index order
};

struct Key {
    QString Name;
    int Type = adKeyPrimary;
    QString RelatedTable;
    int DeleteRule = adRINone;
    int UpdateRule = adRINone;
    std::vector<Column> Columns;  // Name and RelatedColumn, in key order
};

struct Table {
    QString Name;
    QString Type;               // "TABLE", "VIEW", "SYSTEM TABLE", "LINK"
    std::vector<Column> Columns;
    std::vector<Index> Indexes;
    std::vector<Key> Keys;
};

// The rows of one table, read forward once.
class Rows {
public:
    virtual ~Rows() = default;
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int i) const = 0;
    virtual int FieldType(int i) const = 0;
    // Moves to the next row; false at the end.
    virtual bool Next() = 0;
    // Null is a null QVariant; otherwise qlonglong, double, bool, QDate, QTime, QDateTime (UTC,
    // standing for the wall-clock value; ISO text when finer than a millisecond), QByteArray
    // for binary, QString for text and for exact numbers (currency, numeric) in their plain
    // decimal form.
    virtual QVariant Value(int i) const = 0;
};

// An open source. Its connection string never holds a password.
class Source {
public:
    virtual ~Source() = default;
    virtual QString ConnectionString() const = 0;
    virtual QString Provider() const = 0;
    virtual QString Version() const = 0;
    // Every table of the source in the source's order, with its kind.
    virtual std::vector<std::pair<QString, QString>> TableList() = 0;
    virtual Table ReadTable(const QString& name) = 0;
    // The statement that reads a table's rows, as the source is asked for them.
    virtual QString SelectAll(const QString& table) const = 0;
    virtual std::unique_ptr<Rows> OpenRows(const QString& table) = 0;
};

// Opens an Access file (.mdb, .accdb). libmdb knows no users: the user name and password are
// not asked for by the file format it reads.
std::unique_ptr<Source> OpenAccessFile(const QString& path);
// Opens an ODBC datasource with a user name and password (either may be empty).
std::unique_ptr<Source> OpenOdbcSource(const QString& dsn, const QString& user, const QString& password);

// The names of the driver manager's datasources (user and system alike) in its order, as
// SQLDataSources gives them; blank names left out. A failure ends the list where it is.
QStringList OdbcDatasources();

// The catalogue bound to a source: its tables in the source's order, each read on first use
// (columns, indexes and keys of tables and system tables; views by name and kind).
class Catalog {
public:
    void setActiveConnection(Source* source);
    Source* ActiveConnection() const { return m_source; }
    int TableCount();
    // By position, or by exact name (raises 3265 when there is none).
    const Table& Tables(int index);
    const Table& Tables(const QString& name);
    // Reads the source's table list again (tables and details).
    void Refresh();

private:
    void loadList();
    Source* m_source = nullptr;
    bool m_listed = false;
    std::vector<std::pair<QString, QString>> m_list;
    std::map<int, Table> m_tables;
};

} // namespace catalog
