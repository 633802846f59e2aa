#pragma once
// The engine: a report's rows laid out into pages. The layout keeps, per line of the report,
// only which row or group heading it shows; a page's drawing is made when it is asked for
// (the viewer's current page, the printer's or the PDF file's next page), so a report of a
// hundred thousand rows holds no drawing of its pages.
#include "DataSource.h"
#include "Formula.h"
#include <QSizeF>
#include <memory>
#include <vector>

class QPainter;

namespace report {

// A page in points (1/72 inch): A4 portrait by default.
struct PageGeometry {
    QSizeF page{595.0, 842.0};
    double margin = 36.0;
    double lineHeight = 12.0;
};

// One node of the group tree: a group heading, its level (0 outermost), the line that shows
// it and its parent node (-1 for the outermost groups).
struct GroupNode {
    QString text;
    int level = 0;
    long long line = 0;
    int parent = -1;
    long long records = 0;
};

class ReportLayout {
public:
    // Raises FieldMissing or InvalidFormat when the report names fields or functions its data
    // do not have.
    ReportLayout(ReportFile definition, std::shared_ptr<DataSource> data, PageGeometry geometry = {});

    const ReportFile& definition() const { return m_def; }
    const DataSource& data() const { return *m_data; }
    QSizeF pageSize() const { return m_geo.page; }

    int pageCount() const;
    long long lineCount() const { return (long long)m_lines.size(); }
    long long recordCount() const { return m_data->rowCount(); }
    int linesPerPage() const { return m_perPage; }
    int pageOfLine(long long line) const { return int(line / m_perPage); }
    const std::vector<GroupNode>& groups() const { return m_groups; }

    // The texts of one line: the cells of a record, or a group heading, or the closing count.
    QStringList lineCells(long long line) const;
    // The first line from `from` on whose text holds `text` (letter case ignored), or -1.
    long long find(const QString& text, long long from = 0) const;
    // The first error a formula raised while the report was drawn, if any.
    QString formulaError() const { return m_formulaError; }

    // Draws one page (0-based) in points onto a painter set up for points; `highlight` is a
    // line to mark (a search hit), -1 for none.
    void drawPage(QPainter& p, int page, long long highlight = -1) const;

private:
    struct Line {
        long long row;   // the record, or the group's first record
        int group;       // -1 a record, -2 the closing count, else the group node
    };
    struct Column {
        ColumnDef def;
        int field = -1;
        std::shared_ptr<Formula> formula;
    };

    QString cell(const Column& c, long long row) const;
    QString groupHeading(const GroupDef& g, int field, long long row) const;

    ReportFile m_def;
    std::shared_ptr<DataSource> m_data;
    PageGeometry m_geo;
    std::vector<Column> m_columns;
    std::vector<Line> m_lines;
    std::vector<GroupNode> m_groups;
    int m_perPage = 1;
    mutable QString m_formulaError;
};

} // namespace report
