// The report engine: report files read or refused, rows sorted and broken into groups with their tree, formulas through the function library, pages in a PDF file.
#include "ReportTestKit.h"
#include "TestEnv.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Runs the report engine from JSON to PDF: a report definition is parsed, laid out with a data
// source into lines, groups and pages, and exported, with the PDF's text read back by an outside
// program. Refusals are compared by error number through this helper, which returns 0 when nothing
// was thrown and lets exceptions of other types through to the test framework. The sample report
// carries its own saved rows, so no database is needed.
qint32 errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& e) {
        return e.Number;
    }
    return 0;
}

// Hosts by region and kind; the numbers sort as numbers.
const char* kReport = R"json({
  "corvaneReport": 1,
  "summary": {"title": "Hosts", "subject": "Inventory", "author": "ops", "comments": "All hosts"},
  "query": "SELECT 1",
  "groups": [{"field": "region", "header": "Region {region}"}, {"field": "rack"}],
  "columns": [{"heading": "Host", "field": "host", "width": 3},
              {"heading": "Size", "formula": "size", "width": 2, "align": "right"}],
  "formulas": {"size": "IfEqual({host}, 'delta', 'none', 'n' & NumericFieldLength({typmod}))"},
  "savedData": {"columns": ["region", "rack", "host", "typmod"],
                "rows": [["west", "10", "alpha", "655366"], ["east", "9", "bravo", "65540"],
                         ["west", "9", "charlie", "4"], ["east", "9", "delta", null],
                         ["west", "10", "echo", "65537003"]]}
})json";

// Parses anew on each call, so a test may change its report without affecting others.
ReportFile sample() { return ReportFile::FromJson(QByteArray(kReport)); }

TEST(ReportFile, RefusesWhatIsNoReport) {
    const struct {
        const char* json;
        const char* why;
    } cases[] = {
        {"not json", "syntax"},
        {R"({"summary": {}})", "no marker"},
        {R"({"corvaneReport": 2})", "another format version"},
        {R"({"corvaneReport": 1, "columns": [{"heading": "x", "field": "a", "formula": "f"}], "formulas": {"f": "1"}})", "field and formula"},
        {R"({"corvaneReport": 1, "columns": [{"heading": "x", "formula": "nope"}]})", "undefined formula"},
        {R"({"corvaneReport": 1, "groups": [{"header": "x"}]})", "group without field"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { ReportFile::FromJson(c.json); }), err::InvalidFormat) << c.why;
    // A missing file has its own error, distinct from content that is no report.
    EXPECT_EQ(errorOf([] { ReportFile::Load(QStringLiteral("/nonexistent/x.cvr")); }), err::FileNotFound);
}

TEST(ReportFile, WrittenFileReadsBackTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.cvr"));
    const ReportFile r = sample();
    r.Save(path);
    const ReportFile back = ReportFile::Load(path);
    // The JSON text covers the whole definition, so the single fields below are only spot checks.
    EXPECT_EQ(back.ToJson(), r.ToJson());
    EXPECT_EQ(back.Title, QStringLiteral("Hosts"));
    EXPECT_EQ(back.Comments, QStringLiteral("All hosts"));
    ASSERT_TRUE(back.HasSavedData());
    // Row 3 is delta, whose typmod is null in the sample; it must not come back as an empty
    // string.
    EXPECT_FALSE(back.Saved->rows[3][3].has_value());   // NULL stays NULL
}

TEST(ReportLayout, GroupsSortBreakAndMakeTheTree) {
    testenv::RegistryFolder registry;
    // The sample's formula calls library functions, so the library has to be registered before the
    // layout is built.
    ASSERT_TRUE(reporttest::registerFunctionLibrary());
    ReportFile r = sample();
    ReportLayout layout(r, SavedSource(*r.Saved));

    QStringList lines;
    for (long long i = 0; i < layout.lineCount(); ++i) lines << layout.lineCells(i).join(QLatin1Char('|'));
    // East comes before west, and rack 9 before 10, which a text sort would reverse. The size is
    // typmod less 4, split by 65536: 655366 gives 655362, or 10 times 65536 plus 2, shown as
    // n10.2. In the same way 65540 gives n1.0 and 65537003 gives n1000.999. Charlie's 4 leaves
    // nothing to split and shows #Error without stopping the other rows, and delta takes the
    // 'none' branch.
    EXPECT_EQ(lines, (QStringList{
                         "Region east", "rack: 9", "bravo|n1.0", "delta|none",
                         "Region west", "rack: 9", "charlie|#Error", "rack: 10", "alpha|n10.2", "echo|n1000.999",
                         "Total records: 5"}));
    // the first failure of a formula is kept for the viewer to tell
    EXPECT_FALSE(layout.formulaError().isEmpty());

    const auto& g = layout.groups();
    // Groups are stored in line order, outer before inner: east, its rack 9, west, its racks 9 and
    // 10. A parent is an index into this same list.
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0].text, QStringLiteral("Region east"));
    EXPECT_EQ(g[0].records, 2);
    EXPECT_EQ(g[1].parent, 0);
    EXPECT_EQ(g[2].text, QStringLiteral("Region west"));
    EXPECT_EQ(g[2].records, 3);
    EXPECT_EQ(g[4].text, QStringLiteral("rack: 10"));
    EXPECT_EQ(g[4].parent, 2);
    // Points to the group's header line, counted from 0 in the list above.
    EXPECT_EQ(g[4].line, 7);

    // The search ignores case and returns a line index.
    EXPECT_EQ(layout.find(QStringLiteral("ECHO")), 9);
    EXPECT_EQ(layout.find(QStringLiteral("rack: 9"), 2), 5);
    EXPECT_EQ(layout.find(QStringLiteral("zulu")), -1);
}

TEST(ReportLayout, RefusesDataWithoutTheReportsFields) {
    ReportFile r = sample();
    // The rack and typmod columns are absent, though the sample groups by one and its formula uses
    // the other.
    SavedData other{{"region", "host"}, {{QStringLiteral("x"), QStringLiteral("y")}}};
    EXPECT_EQ(errorOf([&] { ReportLayout(r, SavedSource(other)); }), err::FieldMissing);
    r.Formulas["size"] = QStringLiteral("NoSuchFunction({host})");
    // The data below has no region or rack, so the groups would fail first with FieldMissing and
    // hide the formula's error.
    r.Groups.clear();
    // There are no rows, so a bad formula must be refused while the layout is built, not when a
    // row is evaluated.
    SavedData some{{"host", "typmod"}, {}};
    EXPECT_EQ(errorOf([&] { ReportLayout(r, SavedSource(some)); }), err::InvalidFormat);
    r.Formulas["size"] = QStringLiteral("IfEqual({host}, 1, 2)");
    EXPECT_EQ(errorOf([&] { ReportLayout(r, SavedSource(some)); }), err::InvalidFormat);
    r.Formulas["size"] = QStringLiteral("'unclosed");
    EXPECT_EQ(errorOf([&] { ReportLayout(r, SavedSource(some)); }), err::InvalidFormat);
}

TEST(ReportOutput, PdfHoldsTheRowsOfEveryPage) {
    ReportFile r;
    r.Title = QStringLiteral("Long List");
    r.Groups.push_back({QStringLiteral("tens"), QStringLiteral("Tens {tens}"), true});
    SavedData d{{"tens", "item"}, {}};
    // Integer division makes uneven groups: 1 to 9 fall in group 0, 10 to 19 in group 1, and 150
    // alone in group 15.
    for (int i = 1; i <= 150; ++i) d.rows.push_back({QString::number(i / 10), QStringLiteral("item-%1").arg(i)});
    ReportLayout layout(r, SavedSource(d));
    // With three pages or more, the export has to carry groups and rows across page breaks.
    ASSERT_GT(layout.pageCount(), 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    int told = 0;
    // The callback's result decides whether the export goes on; here it holds for every page up to
    // the last, and told keeps the latest page number.
    ExportPdf(layout, pdf, [&](int page, int pages) {
        told = page;
        return page <= pages;
    });
    EXPECT_EQ(told, layout.pageCount());
    const QString text = reporttest::pdfText(pdf);
    for (const char* expected : {"Long List", "Tens 0", "Tens 15", "item-77", "item-150", "Total records: 150"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // Looked up as a whole word, because a plain search would also find it inside item-10.
    EXPECT_TRUE(text.split(QRegularExpression(QStringLiteral("\\s+"))).contains(QStringLiteral("item-1")));
    // Both markers are %1, so one arg call fills both with the page count, which is the footer of
    // the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(layout.pageCount())));

    // The export does not create missing folders; it reports a file access error.
    EXPECT_EQ(errorOf([&] { ExportPdf(layout, dir.filePath(QStringLiteral("no/such/folder/x.pdf"))); }), err::FileAccess);

    // stopped after the first page: the file of that name keeps what it held
    const QByteArray before = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_FALSE(ExportPdf(layout, pdf, [](int, int) { return false; }));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Words a font would draw with ligatures ("fi", "ffl") are written letter by letter, so the
// PDF's text is searched and copied as it stands.
TEST(ReportOutput, PdfTextHasNoLigatures) {
    ReportFile r;
    r.Title = QStringLiteral("Staff offices");
    r.Columns.push_back({QStringLiteral("first_name"), QStringLiteral("first_name"), {}, 3, false});
    // The words hold the letter runs ffi, ffl and fj, which fonts often join.
    SavedData d{{"first_name"}, {{QStringLiteral("Griffin")}, {QStringLiteral("Raffles")}, {QStringLiteral("waffle fjord")}}};
    ReportLayout layout(r, SavedSource(d));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("staff.pdf"));
    ASSERT_TRUE(ExportPdf(layout, pdf));
    const QString text = reporttest::pdfText(pdf);
    for (const char* word : {"Staff offices", "first_name", "Griffin", "Raffles", "waffle fjord"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
    // U+FB00 to U+FB06 are the ready-made Latin ligature characters, which a reader might return
    // in place of the letters.
    for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature) EXPECT_FALSE(text.contains(QChar(ligature))) << int(ligature);
}

} // namespace
