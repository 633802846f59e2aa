// Dates and times as the server writes them, through the access layer, a row change and each
// exporter plug-in: infinity, BC, years past 9999, offsets, microseconds and NULL, compared
// with the server's own ::text of the same values.
#include "PluginTools.h"
#include "ScriptedResponder.h"
#include "app/core/OneQuery.h"
#include "platform/spreadsheet/Workbook.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QStringList kColumns{"d", "t", "ts", "tz", "iv"};
const QString kQuery = QStringLiteral("SELECT d, t, ts, tz, iv FROM moments ORDER BY id");

// The session's zone is +05:30 (and local mean time before 1854), so offsets are not +00.
void makeMoments(testenv::TestDatabase& db) {
    db.psql(QStringLiteral("ALTER DATABASE ") + db.name + QStringLiteral(" SET timezone = 'Asia/Kolkata'"));
    db.psql(QStringLiteral(
        "CREATE TABLE moments (id int, d date, t time, ts timestamp, tz timestamptz, iv interval);"
        "INSERT INTO moments VALUES"
        " (1, NULL, NULL, NULL, NULL, NULL),"
        " (2, 'infinity', '24:00', 'infinity', 'infinity', '-178000000 years'),"
        " (3, '-infinity', '00:00:00.000001', '-infinity', '-infinity', '1 day -00:00:00.000001'),"
        " (4, '0044-03-15 BC', '12:34:56.789', '0044-03-15 12:00:00.123456 BC', '0044-03-15 12:00:00+00 BC',"
        "     '1 year 2 mons 3 days 04:05:06.789'),"
        " (5, '12345-01-01', '23:59:59.999999', '12345-06-07 08:09:10.5', '12345-06-07 08:09:10.5+00', '-1 day'),"
        " (6, '2022-05-24', '13:14:15.25', '2022-05-24 23:53:30', '2022-05-24 23:53:30+00', '00:00:00'),"
        " (7, '1850-01-01', '00:00:00', '1850-01-01 00:00:00', '1850-01-01 00:00:00+00', '1 mon');"));
}

// The server's text of every value, "<NULL>" for NULL, row by row.
QList<QStringList> serverText(testenv::TestDatabase& db) {
    QStringList list;
    for (const QString& c : kColumns) list << QStringLiteral("coalesce(%1::text, '<NULL>')").arg(c);
    QList<QStringList> rows;
    const QString out = db.psql(QStringLiteral("SELECT ") + list.join(QLatin1Char(',')) +
                                QStringLiteral(" FROM moments ORDER BY id"));
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) rows << line.split(QLatin1Char('|'));
    return rows;
}

// Rows as lines of values joined by " | ", which a failure shows readably.
QStringList lines(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) out << r.join(QStringLiteral(" | "));
    return out;
}

QList<QStringList> layerText(ado::Recordset& rs) {
    QList<QStringList> rows;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << (rs.Fields(i).IsNull() ? QStringLiteral("<NULL>") : rs.Fields(i).Text());
        rows << row;
    }
    return rows;
}

class ServerDates : public ::testing::Test {
protected:
    void SetUp() override {
        basMisc::InstallOneQueryCheck();
        makeMoments(db);
        expected = serverText(db);
        ASSERT_EQ(expected.size(), 7);
        c.Open(db.connectString());
    }
    std::optional<ado::Recordset> open(const QString& sql = kQuery) {
        ado::Recordset rs;
        rs.Open(sql, c, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs;
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static void exportThrough(const std::shared_ptr<Stemwyn::_qvExporter>& exporter, std::optional<ado::Recordset>& rs,
                              const QString& file) {
        exptest::whenModal(QStringLiteral("frmExport"), [file](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();
        });
        QString config;
        exporter->Export(rs, config);
    }

    testenv::RegistryFolder registry;
    testenv::TestDatabase db{QStringLiteral("dates")};
    ado::Connection c;
    testenv::ScriptedResponder answers;
    QTemporaryDir dir;
    QList<QStringList> expected;
};

TEST_F(ServerDates, TheAccessLayerGivesTheServersText) {
    // the same whatever the query's final ';' or comment, and with the types the columns have
    for (const QString& sql : {kQuery, kQuery + QStringLiteral(" ;"), kQuery + QStringLiteral(" -- last")}) {
        auto rs = open(sql);
        EXPECT_EQ(lines(layerText(*rs)), lines(expected)) << sql.toStdString();
        EXPECT_EQ(rs->Fields(0).Type(), ado::adDBDate);
        EXPECT_EQ(rs->Fields(1).Type(), ado::adDBTime);
        EXPECT_EQ(rs->Fields(2).Type(), ado::adDBTimeStamp);
        EXPECT_EQ(rs->Fields(3).Type(), ado::adDBTimeStamp);
        EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("d"));
        EXPECT_EQ(rs->Source(), sql);
    }
}

// A text that is not one query runs as it stands: parentheses that would close the server's
// own wrapping must not turn one failing text into three statements.
TEST_F(ServerDates, TextsThatAreNotOneQueryRunAsWritten) {
    db.psql(QStringLiteral("CREATE TABLE keep (x int); INSERT INTO keep VALUES (1)"));
    ado::Recordset rs;
    EXPECT_THROW(rs.Open(QStringLiteral("SELECT d FROM moments) q; DELETE FROM keep; SELECT * FROM (SELECT 1"), c),
                 platform::Error);
    EXPECT_EQ(db.psql(QStringLiteral("SELECT count(*) FROM keep")), QStringLiteral("1"));
    // a change that returns rows still returns them (in the driver's reading)
    ado::Recordset ret;
    ret.Open(QStringLiteral("INSERT INTO keep VALUES (2) RETURNING x, date '2020-02-29' AS d"), c);
    ASSERT_TRUE(ret.IsOpen());
    EXPECT_EQ(ret.Fields(1).Text(), QStringLiteral("2020-02-29"));
    EXPECT_EQ(db.psql(QStringLiteral("SELECT count(*) FROM keep")), QStringLiteral("2"));

    const std::pair<const char*, const char*> cases[] = {
        {"SELECT 1;", "SELECT 1"},
        {"  with x as (select 1) select * from x;; -- end", "  with x as (select 1) select * from x"},
        {"(SELECT ';)') UNION (SELECT $$;$$)", "(SELECT ';)') UNION (SELECT $$;$$)"},
        {"SELECT 1; SELECT 2", nullptr},
        {"SELECT (1", nullptr},
        {"SELECT 1)", nullptr},
        {"SELECT 'open", nullptr},
        {"INSERT INTO t VALUES (1) RETURNING *", nullptr},
        {"WITH x AS (DELETE FROM t RETURNING *) SELECT * FROM x", nullptr},
        {"EXPLAIN SELECT 1", nullptr},
    };
    for (const auto& [text, body] : cases) {
        const auto got = basMisc::OneQuery(QString::fromUtf8(text), true);
        if (body) EXPECT_EQ(got, std::optional<QString>(QString::fromUtf8(body))) << text;
        else EXPECT_FALSE(got.has_value()) << text;
    }
}

// With no key the row is named by every value: each row's WHERE matches exactly that row.
TEST_F(ServerDates, ARowChangeFindsItsRowByItsDates) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT id, d, t, ts, tz, iv FROM moments ORDER BY id"), c, ado::adOpenDynamic,
            ado::adLockPessimistic);
    ASSERT_FALSE(rs.BaseTable().isEmpty());
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        rs.Fields(QStringLiteral("id")).setValue(rs.Fields(QStringLiteral("id")).Value().toInt() + 100);
        ASSERT_NO_THROW(rs.Update());
    }
    EXPECT_EQ(db.psql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM moments")),
              QStringLiteral("101,102,103,104,105,106,107"));
    EXPECT_EQ(lines(serverText(db)), lines(expected));
}

TEST_F(ServerDates, TextAndHtmlExportsWriteTheServersText) {
    const QString csv = path(QStringLiteral("m.csv")), page = path(QStringLiteral("m.html"));
    {
        auto rs = open();
        exportThrough(exptest::loadPlugin(QStringLiteral(PLAINOR_FILE), QStringLiteral("Plainor.Corvane_Exporter")), rs, csv);
    }
    {
        auto rs = open();
        exportThrough(exptest::loadPlugin(QStringLiteral(MARKWEN_FILE), QStringLiteral("Markwen.Corvane_Exporter")), rs, page);
    }
    const QString read = QStringLiteral(R"(
import csv, json, sys, html5lib
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    text = [[v if v != '' else '<NULL>' for v in r] for r in csv.reader(f)]
with open(sys.argv[2], 'rb') as f:
    doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(f.read())
page = [[''.join(c.itertext()) or '<NULL>' for c in tr if c.tag == 'td'] for tr in doc.iter('tr')]
print(json.dumps([text, [r for r in page if r]]))
)");
    const QJsonArray both = QJsonDocument::fromJson(exptest::python(read, {csv, page}).toUtf8()).array();
    ASSERT_EQ(both.size(), 2);
    for (int f = 0; f < 2; ++f) {
        QList<QStringList> rows;
        for (const QJsonValue& r : both[f].toArray()) rows << r.toVariant().toStringList();
        if (f == 0 && !rows.isEmpty() && rows[0] == kColumns) rows.removeFirst();  // a header line
        EXPECT_EQ(lines(rows), lines(expected)) << (f == 0 ? "text file" : "page");
    }
}

// The workbook holds a real date or time where a cell can hold the value exactly, and the
// server's text where it has an era, an offset, infinity, a year past 9999 or microseconds.
TEST_F(ServerDates, TheWorkbookHasRealDatesWhereTheyExist) {
    QStringList opened;
    spreadsheet::setOpenHook([&opened](const QString& p) {
        opened << p;
        return 42;
    });
    {
        auto rs = open();
        QString config;
        exptest::loadPlugin(QStringLiteral(SHEETOR_FILE), QStringLiteral("Sheetor.Corvane_Exporter"))->Export(rs, config);
    }
    spreadsheet::setOpenHook({});
    ASSERT_EQ(opened.size(), 1);
    // each cell of the first sheet below its header: a number as "%.9f", text as it stands
    const QString read = QStringLiteral(R"(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
          for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)] if 'xl/sharedStrings.xml' in z.namelist() else []
out = [['<NULL>'] * 5 for _ in range(8)]
for row in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter('{%s}row' % ns['m']):
    cells = {}
    for c in row.findall('m:c', ns):
        i = ord(re.match('[A-Z]', c.get('r')).group(0)) - 65
        v = c.find('m:v', ns)
        if c.get('t') == 's': cells[i] = shared[int(v.text)]
        elif c.get('t') == 'inlineStr': cells[i] = ''.join(x.text or '' for x in c.iter('{%s}t' % ns['m']))
        elif v is not None: cells[i] = '%.9f' % float(v.text)
    out[int(row.get('r')) - 1] = [cells.get(i, '<NULL>') for i in range(5)]
print(json.dumps(out[1:]))
)");
    QList<QStringList> rows;
    for (const QJsonValue& r : QJsonDocument::fromJson(exptest::python(read, {opened[0]}).toUtf8()).array())
        rows << r.toVariant().toStringList();
    QFile::remove(opened[0]);
    const auto num = [](double v) { return QString::number(v, 'f', 9); };
    const double day = QDate(1899, 12, 30).daysTo(QDate(2022, 5, 24));
    QList<QStringList> want = expected;
    // 2022 is in the sheet's range, with no zone; 1850 is before it, so only its time is a number
    want[5] = QStringList{num(day), num((13 * 3600 + 14 * 60 + 15.25) / 86400), num(day + (23 * 3600 + 53 * 60 + 30) / 86400.0),
                          expected[5][3], expected[5][4]};
    want[6][1] = num(0);
    want[3][1] = num((12 * 3600 + 34 * 60 + 56.789) / 86400);
    EXPECT_EQ(lines(rows), lines(want));
}

} // namespace
