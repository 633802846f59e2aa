/*
 * Turns the JSON text of a report into a ReportFile and back. Load reads the file and leaves the
 * parsing to FromJson, which refuses a wrong marker, a group without a field and a column that
 * could not be shown, while other absent values fall back to defaults. ToJson writes the keys that
 * FromJson reads, leaving out some that the defaults restore, and Save puts that text on disk.
 */
#include "ReportFile.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace report {

namespace {
platform::Error invalid(const QString& source, const QString& why) {
    return platform::Error(err::InvalidFormat, QStringLiteral("%1 is not a report file: %2").arg(source, why),
                           QStringLiteral("Report Engine"));
}
} // namespace

ReportFile ReportFile::Load(const QString& path) {
    // Tested apart from open, so that a missing file raises FileNotFound and one that exists but
    // cannot be opened raises FileAccess.
    if (!QFileInfo::exists(path))
        throw platform::Error(err::FileNotFound, QStringLiteral("File not found: %1").arg(path), QStringLiteral("Report Engine"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(err::FileAccess, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()),
                              QStringLiteral("Report Engine"));
    return FromJson(f.readAll(), path);
}

ReportFile ReportFile::FromJson(const QByteArray& json, const QString& source) {
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) throw invalid(source, pe.errorString());
    const QJsonObject o = doc.object();
    // toInt gives 0 for an absent marker and for a text, so a marker written as "1" in quotes is
    // refused too.
    if (!doc.isObject() || o.value(QLatin1String("corvaneReport")).toInt() != 1)
        throw invalid(source, QStringLiteral("the \"corvaneReport\": 1 marker is missing"));

    ReportFile r;
    const QJsonObject s = o.value(QLatin1String("summary")).toObject();
    r.Title = s.value(QLatin1String("title")).toString();
    r.Subject = s.value(QLatin1String("subject")).toString();
    r.Author = s.value(QLatin1String("author")).toString();
    r.Comments = s.value(QLatin1String("comments")).toString();
    r.Query = o.value(QLatin1String("query")).toString();

    for (const QJsonValue& v : o.value(QLatin1String("groups")).toArray()) {
        GroupDef g;
        g.field = v.toObject().value(QLatin1String("field")).toString();
        g.header = v.toObject().value(QLatin1String("header")).toString();
        // A group sorts unless the file says false; an absent value or one that is not a boolean
        // counts as true.
        g.sort = v.toObject().value(QLatin1String("sort")).toBool(true);
        if (g.field.isEmpty()) throw invalid(source, QStringLiteral("a group names no field"));
        r.Groups.push_back(g);
    }
    // Read before the columns, because each column's formula name is looked up in this map below.
    // The texts are not parsed here; ReportLayout does that when it binds them to data.
    const QJsonObject formulas = o.value(QLatin1String("formulas")).toObject();
    for (auto it = formulas.begin(); it != formulas.end(); ++it) r.Formulas[it.key()] = it.value().toString();
    for (const QJsonValue& v : o.value(QLatin1String("columns")).toArray()) {
        const QJsonObject c = v.toObject();
        ColumnDef col;
        col.heading = c.value(QLatin1String("heading")).toString();
        col.field = c.value(QLatin1String("field")).toString();
        col.formula = c.value(QLatin1String("formula")).toString();
        col.width = c.value(QLatin1String("width")).toDouble(1);
        col.alignRight = c.value(QLatin1String("align")).toString() == QLatin1String("right");
        // The two are equal when both are empty or both are filled. Exactly one may be filled,
        // since ReportLayout takes the field if there is one and turns to the formula otherwise.
        if (col.field.isEmpty() == col.formula.isEmpty())
            throw invalid(source, QStringLiteral("a column must name either a field or a formula"));
        if (!col.formula.isEmpty() && !r.Formulas.count(col.formula))
            throw invalid(source, QStringLiteral("the formula \"%1\" is not defined").arg(col.formula));
        // Widths are shares that drawPage divides by their sum, so each one has to be above zero.
        if (col.width <= 0) col.width = 1;
        r.Columns.push_back(col);
    }
    // The key alone decides: savedData without rows still makes HasSavedData true, and a file
    // without the key leaves Saved empty.
    if (o.contains(QLatin1String("savedData"))) {
        const QJsonObject d = o.value(QLatin1String("savedData")).toObject();
        SavedData saved;
        for (const QJsonValue& c : d.value(QLatin1String("columns")).toArray()) saved.columns << c.toString();
        for (const QJsonValue& row : d.value(QLatin1String("rows")).toArray()) {
            QList<std::optional<QString>> cells;
            // Going through a variant lets numbers in as texts, so 12 becomes "12". A JSON null is
            // kept as no value, apart from an empty text.
            for (const QJsonValue& cell : row.toArray())
                cells << (cell.isNull() ? std::nullopt : std::optional<QString>(cell.toVariant().toString()));
            while (cells.size() < saved.columns.size()) cells << std::nullopt;
            // A short row has been filled up with nulls by now: under three columns, ["1"] is
            // stored as 1, null, null. A longer row keeps its extra cells.
            saved.rows << cells;
        }
        r.Saved = saved;
    }
    return r;
}

QByteArray ReportFile::ToJson() const {
    QJsonObject o;
    o.insert(QLatin1String("corvaneReport"), 1);
    o.insert(QLatin1String("summary"), QJsonObject{{QLatin1String("title"), Title}, {QLatin1String("subject"), Subject},
                                                    {QLatin1String("author"), Author}, {QLatin1String("comments"), Comments}});
    o.insert(QLatin1String("query"), Query);
    QJsonArray groups;
    for (const GroupDef& g : Groups)
        groups.append(QJsonObject{{QLatin1String("field"), g.field}, {QLatin1String("header"), g.header},
                                  {QLatin1String("sort"), g.sort}});
    o.insert(QLatin1String("groups"), groups);
    QJsonArray columns;
    for (const ColumnDef& c : Columns) {
        QJsonObject col{{QLatin1String("heading"), c.heading}, {QLatin1String("width"), c.width}};
        // Only the one that is set is written, and align only for a right-aligned column; FromJson
        // reads the absent keys back as empty and as left-aligned.
        if (!c.field.isEmpty()) col.insert(QLatin1String("field"), c.field);
        if (!c.formula.isEmpty()) col.insert(QLatin1String("formula"), c.formula);
        if (c.alignRight) col.insert(QLatin1String("align"), QStringLiteral("right"));
        columns.append(col);
    }
    o.insert(QLatin1String("columns"), columns);
    QJsonObject formulas;
    for (const auto& [name, text] : Formulas) formulas.insert(name, text);
    o.insert(QLatin1String("formulas"), formulas);
    if (Saved) {
        QJsonArray rows;
        for (const auto& row : Saved->rows) {
            QJsonArray cells;
            // Cells go out as texts or null, so a number read from savedData is written back in
            // quotes.
            for (const auto& cell : row) cells.append(cell ? QJsonValue(*cell) : QJsonValue());
            rows.append(cells);
        }
        o.insert(QLatin1String("savedData"),
                 QJsonObject{{QLatin1String("columns"), QJsonArray::fromStringList(Saved->columns)}, {QLatin1String("rows"), rows}});
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// QSaveFile replaces the target only in commit, so the old file stays when a step before that
// fails. The chain stops at the first failure, and errorString then tells of that one.
void ReportFile::Save(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ToJson()) < 0 || !f.commit())
        throw platform::Error(err::FileAccess, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()),
                              QStringLiteral("Report Engine"));
}

} // namespace report
