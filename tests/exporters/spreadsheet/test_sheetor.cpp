// The spreadsheet plug-in, loaded by its ProgID: a real .xlsx workbook that reads back cell for
// cell with typed cells, more records than a sheet holds spread over further sheets, the
// workbook handed to the desktop to open, and no error ever reaching the caller.
#include "PluginTools.h"
#include "ScriptedResponder.h"
#include "platform/spreadsheet/Workbook.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kProgId = QStringLiteral("Sheetor.Corvane_Exporter");

// Reads every sheet of the workbook straight from its XML (shared or inline strings, numbers,
// booleans) and prints it as JSON: a list of sheets, each a list of rows of [type, value].
const QString kReadSheets = QStringLiteral(R"(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
unescape = lambda s: re.sub('_x([0-9A-F]{4})_', lambda m: chr(int(m.group(1), 16)), s)
styles = ET.fromstring(z.read('xl/styles.xml'))
bold = [f.find('m:b', ns) is not None for f in styles.find('m:fonts', ns)]
xfs = [(int(x.get('fontId', 0)), int(x.get('numFmtId', 0))) for x in styles.find('m:cellXfs', ns)]
def col(ref):
    n = 0
    for ch in re.match('[A-Z]+', ref).group(0):
        n = n * 26 + ord(ch) - 64
    return n - 1
sheets = []
names = sorted((n for n in z.namelist() if re.match(r'xl/worksheets/sheet\d+\.xml$', n)), key=lambda n: int(re.findall(r'\d+', n)[0]))
for name in names:
    rows = []
    for _, el in ET.iterparse(z.open(name)):
        if el.tag != '{%s}row' % ns['m']:
            continue
        cells = []
        for c in el.findall('m:c', ns):
            while len(cells) < col(c.get('r')):
                cells.append(['blank', None])
            t = c.get('t', 'n')
            font, fmt = xfs[int(c.get('s', 0))]
            if t == 's':
                cells.append(['text', shared[int(c.find('m:v', ns).text)]])
            elif t == 'inlineStr':
                cells.append(['text', unescape(''.join(x.text or '' for x in c.iter('{%s}t' % ns['m'])))])
            elif c.find('m:v', ns) is None:
                cells.append(['blank', None])  # an empty text, or a formatted empty cell
            elif t == 'b':
                cells.append(['bool', c.find('m:v', ns).text == '1'])
            else:
                cells.append(['number', float(c.find('m:v', ns).text)])
            if bold[font]:
                cells[-1][0] = 'bold ' + cells[-1][0]
        rows.append(cells)
        el.clear()
    sheets.append(rows if len(sys.argv) < 3 else [len(rows), rows[0], rows[1:3], rows[-1]])
print(json.dumps(sheets))
)");

class Sheetor : public ::testing::Test {
protected:
    void SetUp() override {
        exporter = exptest::loadPlugin(QStringLiteral(SHEETOR_FILE), kProgId);
        ASSERT_TRUE(exporter);
        c.Open(db.connectString());
        spreadsheet::setOpenHook([this](const QString& path) {
            opened << path;
            made << path;
            return 42;
        });
    }
    void TearDown() override {
        spreadsheet::setOpenHook({});
        for (const QString& f : made) QFile::remove(f);
    }
    std::optional<ado::Recordset> open(const QString& sql) {
        ado::Recordset rs;
        rs.Open(sql, c, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs;
    }
    // Exports and reads the workbook that was handed to the desktop.
    QJsonArray exportAndRead(const QString& sql, bool summary = false) {
        auto rs = open(sql);
        QString config;
        exporter->Export(rs, config);
        EXPECT_TRUE(rs.has_value() && rs->IsOpen() && rs->EOF_());  // left open, at its end
        EXPECT_TRUE(answers.messages.empty());
        if (opened.size() != 1) {
            ADD_FAILURE() << "the workbook was not opened";
            return {};
        }
        QStringList args{opened[0]};
        if (summary) args << QStringLiteral("summary");
        return QJsonDocument::fromJson(exptest::python(kReadSheets, args).toUtf8()).array();
    }

    testenv::RegistryFolder registry;
    testenv::TestDatabase db{QStringLiteral("sheetor")};
    ado::Connection c;
    std::shared_ptr<Stemwyn::_qvExporter> exporter;
    testenv::ScriptedResponder answers;
    QStringList opened;
    QStringList made;  // every workbook written, removed at the end
};

QJsonArray cell(const char* type, const QJsonValue& v) { return QJsonArray{QString::fromLatin1(type), v}; }
// Values compare as their JSON text, which a failure shows readably.
std::string js(const QJsonValue& v) {
    return QJsonDocument(v.isArray() ? v.toArray() : QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}
double serial(const QDateTime& t) {
    return QDate(1899, 12, 30).daysTo(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

TEST_F(Sheetor, NamesWhatItDoesWithoutAProductName) {
    EXPECT_EQ(exporter->Description(), QStringLiteral("Spreadsheet Workbook"));
    EXPECT_EQ(exporter->Version(), QStringLiteral("1.0.26"));
    EXPECT_TRUE(exporter->Author().contains(QStringLiteral("\r\n")));
}

// 100,000 records with NULLs, delimiters, quotes, line breaks, markup and non-ASCII text: the
// names in bold, then every value back in its cell with its type.
TEST_F(Sheetor, WorkbookReadsBackCellForCell) {
    exptest::makeAwkwardTable(db, 100000);
    const QJsonArray sheets = exportAndRead(QStringLiteral("SELECT * FROM awkward ORDER BY id"));
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toArray();
    ASSERT_EQ(rows.size(), 100001);
    QJsonArray header;
    for (const char* n : {"id", "label", "amount", "stamp", "flag", "day"}) header.append(cell("bold text", QString::fromLatin1(n)));
    EXPECT_EQ(js(rows[0].toArray()), js(header));
    EXPECT_EQ(js(rows[1]), js(QJsonArray{cell("number", 1)}));  // NULLs stay blank
    EXPECT_EQ(js(rows[2]), js(QJsonArray{cell("number", 2), cell("text", QStringLiteral("a,b;c\tTab")), cell("number", -1.5),
                                             cell("number", serial(QDateTime(QDate(2020, 2, 29), QTime(13, 14, 15)))),
                                             cell("text", QStringLiteral("1")), cell("number", serial(QDateTime(QDate(1999, 12, 31), QTime(0, 0))))}));
    EXPECT_EQ(js(rows[3].toArray()[1]), js(cell("text", QStringLiteral("say \"hi\" and 'bye'"))));
    EXPECT_EQ(js(rows[4].toArray()[1]), js(cell("text", QStringLiteral("two\r\nlines\nand a third"))));
    EXPECT_EQ(js(rows[4].toArray()[3]), js(cell("number", serial(QDateTime(QDate(2024, 6, 1), QTime(8, 0, 0, 500))))));
    EXPECT_EQ(js(rows[5].toArray()[1]), js(cell("text", QStringLiteral("<script>alert(\"x\" & 1)</script> <b>bold</b>"))));
    EXPECT_EQ(js(rows[6].toArray()[1]), js(cell("text", QStringLiteral("Grüße – 東京 😀 ñ"))));
    EXPECT_EQ(js(rows[8].toArray()[1]), js(cell("text", QStringLiteral("bell\a here"))));
    // the plain rows, every one
    for (int id = 9; id <= 100000; ++id) {
        const QJsonArray r = rows[id].toArray();
        ASSERT_EQ(r.size(), 6) << id;
        ASSERT_EQ(js(r[0]), js(cell("number", id)));
        ASSERT_EQ(js(r[1]), js(cell("text", QStringLiteral("row %1").arg(id))));
        ASSERT_EQ(js(r[2]), js(cell("number", id * 1.25)));
        // the driver reports booleans as the texts 1 and 0
        ASSERT_EQ(js(r[4]), js(cell("text", id % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0"))));
    }
}

// A sheet holds a header and 1,048,575 records; the next records go on a second sheet.
TEST_F(Sheetor, RecordsBeyondASheetGoOnTheNextSheet) {
    const QJsonArray sheets = exportAndRead(QStringLiteral("SELECT g AS n FROM generate_series(1, 1048580) g"), true);
    ASSERT_EQ(sheets.size(), 2);
    const QJsonArray first = sheets[0].toArray(), second = sheets[1].toArray();
    EXPECT_EQ(first[0].toInt(), 1048576);
    EXPECT_EQ(first[1].toArray(), QJsonArray{cell("bold text", QStringLiteral("n"))});
    EXPECT_EQ(first[3].toArray(), QJsonArray{cell("number", 1048575)});
    EXPECT_EQ(second[0].toInt(), 6);
    EXPECT_EQ(second[1].toArray(), QJsonArray{cell("bold text", QStringLiteral("n"))});
    EXPECT_EQ(second[2].toArray()[0].toArray(), QJsonArray{cell("number", 1048576)});
    EXPECT_EQ(second[3].toArray(), QJsonArray{cell("number", 1048580)});
}

// Numbers a sheet cannot hold exactly stay text; an empty result gives the header alone; a
// closed recordset raises nothing.
TEST_F(Sheetor, KeepsValuesExactAndNeverRaises) {
    const QJsonArray sheets = exportAndRead(QStringLiteral(
        "SELECT 12345678901234567890.5::numeric AS big, 9007199254740993::int8 AS wide, 0.1::float8 AS f, "
        "date '1899-01-01' AS old, time '13:30:00' AS t"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toArray()[1].toArray(),
              (QJsonArray{cell("text", QStringLiteral("12345678901234567890.5")), cell("text", QStringLiteral("9007199254740993")),
                          cell("number", 0.1), cell("text", QStringLiteral("1899-01-01")), cell("number", 13.5 / 24)}));
    opened.clear();
    const QJsonArray empty = exportAndRead(QStringLiteral("SELECT 1 AS a WHERE false"));
    EXPECT_EQ(empty, QJsonArray{QJsonArray{QJsonArray{cell("bold text", QStringLiteral("a"))}}});

    std::optional<ado::Recordset> closed = ado::Recordset();
    QString config = QStringLiteral("ignored");
    EXPECT_NO_THROW(exporter->Export(closed, config));
    EXPECT_EQ(config, QStringLiteral("ignored"));
    EXPECT_TRUE(answers.messages.empty());
}

// Stop in the progress window keeps the records so far; the workbook is still opened.
TEST_F(Sheetor, StopKeepsTheRecordsSoFar) {
    exptest::StopOnProgress stop;
    auto rs = open(QStringLiteral("SELECT g AS n FROM generate_series(1, 400000) g"));
    QString config;
    exporter->Export(rs, config);
    EXPECT_EQ(stop.caption, QStringLiteral("Exporting to Spreadsheet Workbook..."));
    ASSERT_EQ(opened.size(), 1);
    const QJsonArray sheets =
        QJsonDocument::fromJson(exptest::python(kReadSheets, {opened[0], QStringLiteral("summary")}).toUtf8()).array();
    ASSERT_EQ(sheets.size(), 1);
    const int rows = sheets[0].toArray()[0].toInt();
    EXPECT_GT(rows, 1);
    EXPECT_LT(rows, 400001);
}


// With no program for workbooks the user chooses where the workbook goes, or it goes; nothing
// is left in the temporary folder under a made-up name.
TEST_F(Sheetor, WithNothingToOpenItTheUserSavesTheWorkbook) {
    // the desktop as it is, on a PATH where no opener can be found
    spreadsheet::setOpenHook({});
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("hosts.xlsx"));
    answers.files.push_back(target);
    auto rs = open(QStringLiteral("SELECT 1 AS a, 'x' AS b"));
    QString config;
    exporter->Export(rs, config);
    qputenv("PATH", path);
    ASSERT_EQ(answers.fileRequests.size(), 1u);
    EXPECT_TRUE(answers.fileRequests[0].save);
    EXPECT_EQ(answers.fileRequests[0].filter, QStringLiteral("Workbooks (*.xlsx)|*.xlsx"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt,
              QStringLiteral("No program on this system opens workbooks. The workbook was saved as ") + target + QLatin1Char('.'));
    const QJsonArray sheets = QJsonDocument::fromJson(exptest::python(kReadSheets, {target}).toUtf8()).array();
    EXPECT_EQ(js(sheets), js(QJsonArray{QJsonArray{QJsonArray{cell("bold text", QStringLiteral("a")), cell("bold text", QStringLiteral("b"))},
                                                   QJsonArray{cell("number", 1), cell("text", QStringLiteral("x"))}}}));

    // Cancel: the workbook goes, and the user is told
    QStringList handed;
    spreadsheet::setOpenHook([&](const QString& p) {
        handed << p;
        return 31;
    });
    auto again = open(QStringLiteral("SELECT 2 AS a"));
    exporter->Export(again, config);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_FALSE(QFile::exists(handed[0]));
    EXPECT_EQ(answers.messages.back().prompt, QStringLiteral("No program on this system opens workbooks, and the workbook was not saved."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("hosts.xlsx")});
}

} // namespace
