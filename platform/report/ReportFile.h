#pragma once
// Our report file: a small JSON document (extension .cvr) that says what a report shows.
//
//   { "corvaneReport": 1,
//     "summary": { "title": "...", "subject": "...", "author": "...", "comments": "..." },
//     "query": "SELECT ...",
//     "groups": [ { "field": "table_name", "header": "{table_name} ({table_rows} rows)" } ],
//     "columns": [ { "heading": "Column", "field": "column_name", "width": 3 },
//                  { "heading": "Length", "formula": "length", "width": 1, "align": "right" } ],
//     "formulas": { "length": "NumericFieldLength({column_length})" },
//     "savedData": { "columns": ["a", "b"], "rows": [["1", "x"], ["2", null]] } }
//
// The summary and the query are what the add-report window reads; groups sort and break the
// rows (outermost first) and make the viewer's group tree; a column shows a field or a named
// formula; saved data are rows kept in the file, shown when no other data are given. A report
// without columns shows every field of its data.
#include "platform/err/Err.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace report {

namespace err {
constexpr qint32 FileNotFound = 53;
constexpr qint32 FileAccess = 75;
constexpr qint32 InvalidFormat = 321;   // not a report file, or a formula that cannot be read
constexpr qint32 FieldMissing = 3265;   // a field the report names is not in its data
}

struct ColumnDef {
    QString heading;
    QString field;        // a field of the data, or
    QString formula;      // the name of one of the report's formulas
    double width = 1;     // share of the line's width
    bool alignRight = false;
};

struct GroupDef {
    QString field;
    QString header;       // text with {field} placeholders; "field: value" when empty
    bool sort = true;     // sort the rows by this field (numbers by value)
};

struct SavedData {
    QStringList columns;
    QList<QList<std::optional<QString>>> rows;
};

class ReportFile {
public:
    // Raises FileNotFound, FileAccess or InvalidFormat.
    static ReportFile Load(const QString& path);
    static ReportFile FromJson(const QByteArray& json, const QString& source = {});
    QByteArray ToJson() const;
    void Save(const QString& path) const;

    QString Title, Subject, Author, Comments;
    QString Query;
    std::vector<GroupDef> Groups;
    std::vector<ColumnDef> Columns;
    std::map<QString, QString> Formulas;
    std::optional<SavedData> Saved;

    bool HasSavedData() const { return Saved.has_value(); }
    void DiscardSavedData() { Saved.reset(); }
};

} // namespace report
