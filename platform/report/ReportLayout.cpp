/*
 * Lays a report's rows out as a flat list of lines and draws a page of it on demand. The
 * constructor resolves columns and groups against the data, sorts the row numbers and then adds a
 * line for each group heading, each record and the closing count. After that these lists stay as
 * they are; lineCells, find and drawPage fetch the texts and evaluate the formulas anew on each
 * call. A formula that fails for a cell shows as #Error there, and the first such message is kept
 * for formulaError.
 */
#include "ReportLayout.h"
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace report {

namespace {

constexpr double kHeaderHeight = 54.0;   // title, date line, column headings
constexpr double kFooterHeight = 20.0;
constexpr double kIndent = 10.0;         // per group level

// Group keys compare as numbers when both are numbers, else as texts.
int compareKeys(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    // By value "9" comes before "10", where as texts "10" would come first. If only one of the two
    // is a number, both are compared as texts.
    if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    return a.compare(b);
}

QFont font(double pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // No shaping for scripts that read without it: Latin text keeps its letters (no "fi"
    // ligature glyphs), so a PDF's words can be searched and copied as they were written.
    f.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    // Sizes are in pixels because the painter is scaled until one unit is one point; a size in
    // points would be converted by the device's resolution on top of that scale.
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

} // namespace

ReportLayout::ReportLayout(ReportFile definition, std::shared_ptr<DataSource> data, PageGeometry geometry)
    : m_def(std::move(definition)), m_data(std::move(data)), m_geo(geometry) {
    // The data must not be null: they are read at once, and again for each text the layout is
    // asked for later.
    const DataSource& d = *m_data;
    // The columns: the report's, or every field of the data.
    if (m_def.Columns.empty())
        for (int i = 0; i < d.columnCount(); ++i) m_def.Columns.push_back({d.columnName(i), d.columnName(i), {}, 1, false});
    for (const ColumnDef& c : m_def.Columns) {
        Column col{c, -1, nullptr};
        if (!c.field.isEmpty()) {
            // Resolved once here, so that cell() needs no lookup by name for each record. A field
            // of -1 marks a formula column.
            col.field = d.columnIndex(c.field);
            if (col.field < 0)
                throw platform::Error(err::FieldMissing,
                                      QStringLiteral("The report's field {%1} is not in its data.").arg(c.field),
                                      QStringLiteral("Report Engine"));
        } else {
            // at() relies on the name being defined, which FromJson has checked for a report it
            // read. bind has to come before cell() evaluates the formula.
            col.formula = std::make_shared<Formula>(Formula::Parse(m_def.Formulas.at(c.formula)));
            col.formula->bind(d);
        }
        m_columns.push_back(std::move(col));
    }
    std::vector<int> groupFields;
    for (const GroupDef& g : m_def.Groups) {
        const int f = d.columnIndex(g.field);
        if (f < 0)
            throw platform::Error(err::FieldMissing, QStringLiteral("The report's group field {%1} is not in its data.").arg(g.field),
                                  QStringLiteral("Report Engine"));
        groupFields.push_back(f);
    }

    // Rows in group order (stable, so the query's order stays inside a group).
    const long long n = d.rowCount();
    std::vector<long long> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0LL);
    // Only groups with sort on take part, outermost first. Without any of them the rows keep the
    // order of the data, and a value that comes back further down opens another heading.
    std::vector<size_t> sorted;
    for (size_t g = 0; g < groupFields.size(); ++g)
        if (m_def.Groups[g].sort) sorted.push_back(g);
    if (!sorted.empty()) {
        // The key texts are fetched once per row, so the sort does not go to the data at each
        // comparison.
        std::vector<QStringList> keys(static_cast<size_t>(n));
        for (long long r = 0; r < n; ++r)
            for (size_t g : sorted) keys[size_t(r)] << d.text(r, groupFields[g]);
        std::stable_sort(order.begin(), order.end(), [&](long long a, long long b) {
            // The first key that differs decides. Rows equal in all keys count as equivalent,
            // which lets the stable sort keep their order.
            for (qsizetype k = 0; k < keys[size_t(a)].size(); ++k) {
                const int c = compareKeys(keys[size_t(a)][k], keys[size_t(b)][k]);
                if (c) return c < 0;
            }
            return false;
        });
    }

    // The lines: a heading wherever a group's value changes (or an outer one's did).
    m_lines.reserve(size_t(n) + 1);
    // open[g] is the index in m_groups of the heading in force at level g, and previous holds the
    // group values of the row before.
    std::vector<int> open(groupFields.size(), -1);
    QStringList previous;
    for (long long i = 0; i < n; ++i) {
        const long long r = order[size_t(i)];
        QStringList current;
        for (int f : groupFields) current << d.text(r, f);
        // The outermost level whose value differs from the row before; the number of groups stands
        // for no change. With groups country and city, a new city in the same country gives 1 and
        // one new heading. A new country gives 0 and two headings, even where the city's text is
        // the same.
        size_t changed = groupFields.size();
        for (size_t g = 0; g < groupFields.size(); ++g)
            if (i == 0 || current[qsizetype(g)] != previous[qsizetype(g)]) {
                changed = g;
                break;
            }
        for (size_t g = changed; g < groupFields.size(); ++g) {
            GroupNode node;
            node.text = groupHeading(m_def.Groups[g], groupFields[g], r);
            node.level = int(g);
            node.line = (long long)m_lines.size();
            // The loop runs from the outer level inward, so open[g - 1] is already the right
            // parent. Parents therefore stand before their children in m_groups, which the viewer
            // relies on when it builds its tree.
            node.parent = g == 0 ? -1 : open[g - 1];
            open[g] = int(m_groups.size());
            m_groups.push_back(node);
            m_lines.push_back({r, open[g]});
        }
        // A record counts once at each level, so an outer group's number includes the records of
        // its inner groups.
        for (int g : open) if (g >= 0) ++m_groups[size_t(g)].records;
        m_lines.push_back({r, -1});
        previous = current;
    }
    // Added even when there are no rows, so a report has at least one line and one page.
    m_lines.push_back({-1, -2});

    // With the default geometry this is 842 - 72 - 54 - 20 = 696 points, or 58 lines of 12. The
    // minimum of one line keeps pageCount and pageOfLine from dividing by zero on a page too small
    // for its heading and footing.
    const double body = m_geo.page.height() - 2 * m_geo.margin - kHeaderHeight - kFooterHeight;
    m_perPage = std::max(1, int(body / m_geo.lineHeight));
}

// Rounds up: at 58 lines a page, 116 lines take 2 pages and 117 take 3.
int ReportLayout::pageCount() const { return int((lineCount() + m_perPage - 1) / m_perPage); }

QString ReportLayout::groupHeading(const GroupDef& g, int field, long long row) const {
    if (g.header.isEmpty()) return QStringLiteral("%1: %2").arg(g.field, m_data->text(row, field));
    // {field} placeholders take the value of the group's first record
    QString out;
    qsizetype i = 0;
    while (i < g.header.size()) {
        const qsizetype open = g.header.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : g.header.indexOf(QLatin1Char('}'), open);
        // A brace that is never closed is plain text, copied together with all that follows it.
        if (open < 0 || close < 0) {
            out += g.header.mid(i);
            break;
        }
        out += g.header.mid(i, open - i);
        const int f = m_data->columnIndex(g.header.mid(open + 1, close - open - 1).trimmed());
        // A name that is no field of the data stays in the heading with its braces and raises
        // nothing, unlike a column's field.
        out += f < 0 ? g.header.mid(open, close - open + 1) : m_data->text(row, f);
        i = close + 1;
    }
    return out;
}

QString ReportLayout::cell(const Column& c, long long row) const {
    if (c.field >= 0) return m_data->text(row, c.field);
    try {
        return c.formula->evaluate(*m_data, row);
    } catch (const platform::Error& e) {
        // The member is mutable because drawing and searching are const. Catching the error here
        // lets the rest of the page appear.
        if (m_formulaError.isEmpty()) m_formulaError = e.Description;
        return QStringLiteral("#Error");
    }
}

QStringList ReportLayout::lineCells(long long line) const {
    const Line& l = m_lines.at(size_t(line));
    if (l.group == -2) return {QStringLiteral("Total records: %1").arg(recordCount())};
    if (l.group >= 0) return {m_groups[size_t(l.group)].text};
    QStringList cells;
    for (const Column& c : m_columns) cells << cell(c, l.row);
    return cells;
}

// Looks through the full texts, not the shortened ones on the page, so a hit may lie in a part of
// a cell that drawPage cuts off. Formulas are evaluated for each line passed on the way.
long long ReportLayout::find(const QString& text, long long from) const {
    if (text.isEmpty()) return -1;
    for (long long i = std::max(0LL, from); i < lineCount(); ++i)
        for (const QString& c : lineCells(i))
            if (c.contains(text, Qt::CaseInsensitive)) return i;
    return -1;
}

void ReportLayout::drawPage(QPainter& p, int page, long long highlight) const {
    const double m = m_geo.margin, w = m_geo.page.width() - 2 * m;
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), m_geo.page), Qt::white);
    p.setPen(Qt::black);

    // Page heading: title, subject, the column headings.
    p.setFont(font(14, true));
    p.drawText(QRectF(m, m, w, 18), Qt::AlignLeft | Qt::AlignVCenter, m_def.Title);
    p.setFont(font(8));
    p.drawText(QRectF(m, m + 18, w, 12), Qt::AlignLeft | Qt::AlignVCenter, m_def.Subject);
    p.drawText(QRectF(m, m + 18, w, 12), Qt::AlignRight | Qt::AlignVCenter,
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    const double indent = kIndent * double(m_def.Groups.size());
    double total = 0;
    for (const Column& c : m_columns) total += c.def.width;
    std::vector<QRectF> cols;
    double x = m + indent;
    for (const Column& c : m_columns) {
        // On the default page with one group, 523 - 10 = 513 points are shared out: widths 3 and 1
        // get 384.75 and 128.25. The 4 points taken off below keep neighbouring texts apart.
        const double cw = (w - indent) * c.def.width / total;
        cols.emplace_back(x, 0, cw - 4, m_geo.lineHeight);
        x += cw;
    }
    const double headY = m + kHeaderHeight - m_geo.lineHeight - 4;
    p.setFont(font(9, true));
    for (size_t i = 0; i < m_columns.size(); ++i) {
        QRectF r = cols[i].translated(0, headY);
        p.drawText(r, (m_columns[i].def.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   QFontMetricsF(p.font()).elidedText(m_columns[i].def.heading, Qt::ElideRight, r.width()));
    }
    p.drawLine(QPointF(m, m + kHeaderHeight - 2), QPointF(m + w, m + kHeaderHeight - 2));

    // The page's lines.
    const long long first = (long long)page * m_perPage;
    // For a page past the end, first is not below last, so the heading and footing are drawn
    // without lines.
    const long long last = std::min(lineCount(), first + m_perPage);
    double y = m + kHeaderHeight;
    for (long long i = first; i < last; ++i, y += m_geo.lineHeight) {
        const Line& l = m_lines[size_t(i)];
        // Filled before the text is drawn, since the colour would cover it otherwise.
        if (i == highlight) p.fillRect(QRectF(m, y, w, m_geo.lineHeight), QColor(255, 240, 150));
        if (l.group != -1) {
            const double gx = l.group >= 0 ? m + kIndent * m_groups[size_t(l.group)].level : m;
            p.setFont(font(9, true));
            const QRectF r(gx, y, m + w - gx, m_geo.lineHeight);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(lineCells(i).value(0), Qt::ElideRight, r.width()));
            continue;
        }
        p.setFont(font(9));
        const QFontMetricsF fm(p.font());
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const QRectF r = cols[c].translated(0, y);
            // simplified() turns line breaks inside a value into spaces, as a record has the
            // height of a single line.
            p.drawText(r, (m_columns[c].def.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       fm.elidedText(cell(m_columns[c], l.row).simplified(), Qt::ElideRight, r.width()));
        }
    }

    // Page footing.
    p.setFont(font(8));
    const double footY = m_geo.page.height() - m - kFooterHeight + 6;
    p.drawLine(QPointF(m, footY - 2), QPointF(m + w, footY - 2));
    p.drawText(QRectF(m, footY, w, 12), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount()));
    p.restore();
}

} // namespace report
