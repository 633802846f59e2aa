// The HTML plug-in, loaded by its ProgID: a page that a real HTML5 parser reads without an
// error, every value shown as its own text, and the file-name dialog that remembers its name.
#include "PluginTools.h"
#include <QTest>
#include "ScriptedResponder.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kProgId = QStringLiteral("Markwen.Corvane_Exporter");
const QString kQuery = QStringLiteral("SELECT id, label, amount, stamp, flag::text AS flag, day FROM awkward ORDER BY id");

// Parses the page strictly with html5lib (any parse error fails) and compares its table, cell
// for cell, with the server's CSV of the same query; prints the number of data rows.
const QString kCheckPage = QStringLiteral(R"(
import csv, re, sys, html5lib
with open(sys.argv[1], 'rb') as f:
    doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(f.read())
rows = [[''.join(c.itertext()) for c in tr if c.tag in ('th', 'td')] for tr in doc.iter('tr')]
with open(sys.argv[2], newline='', encoding='utf-8') as f:
    expected = list(csv.reader(f))
# HTML reads line breaks as LF and shows characters it does not allow as U+FFFD
norm = lambda v: re.sub('[\x00-\x08\x0b\x0e-\x1f\x7f-\x9f]', '\ufffd', v.replace('\r\n', '\n').replace('\r', '\n'))
expected = [[norm(v) for v in r] for r in expected]
if rows[0] != sys.argv[3].split(','):
    sys.exit('header %r' % rows[0])
for i, (x, y) in enumerate(zip(rows[1:], expected)):
    if x != y:
        sys.exit('row %d differs: %r != %r' % (i, x, y))
if len(rows) - 1 != len(expected):
    sys.exit('%d rows, expected %d' % (len(rows) - 1, len(expected)))
if list(doc.iter('script')) or len(list(doc.iter('b'))) != len(rows[0]):
    sys.exit('a value became markup')
print(len(rows) - 1)
)");

class Markwen : public ::testing::Test {
protected:
    void SetUp() override {
        exporter = exptest::loadPlugin(QStringLiteral(MARKWEN_FILE), kProgId);
        ASSERT_TRUE(exporter);
        c.Open(db.connectString());
    }
    std::optional<ado::Recordset> open(const QString& sql) {
        ado::Recordset rs;
        rs.Open(sql, c, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs;
    }
    // Exports through the dialog: `act` sees it before Export is clicked.
    QString exportThroughDialog(std::optional<ado::Recordset>& rs, std::function<void(QDialog*)> act) {
        exptest::whenModal(QStringLiteral("frmExport"), std::move(act));
        QString config;
        exporter->Export(rs, config);
        return config;
    }
    static void accept(QDialog* d, const QString& file) {
        if (!file.isNull()) d->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(file);
        d->findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testenv::RegistryFolder registry;
    testenv::TestDatabase db{QStringLiteral("markwen")};
    ado::Connection c;
    std::shared_ptr<Stemwyn::_qvExporter> exporter;
    testenv::ScriptedResponder answers;
    QTemporaryDir dir;
};

TEST_F(Markwen, NamesItself) {
    EXPECT_EQ(exporter->Description(), QStringLiteral("Basic HTML"));
    EXPECT_EQ(exporter->Version(), QStringLiteral("1.0.18"));
    EXPECT_TRUE(exporter->Author().contains(QStringLiteral("\r\n")));
}

TEST_F(Markwen, PageParsesAsHtml5AndShowsEveryValueAsText) {
    exptest::makeAwkwardTable(db, 100000);
    auto rs = open(kQuery);
    const QString file = path(QStringLiteral("page.html"));
    EXPECT_EQ(exportThroughDialog(rs, [&](QDialog* d) { accept(d, file); }), file);
    ASSERT_TRUE(rs.has_value());  // left open, at its end
    EXPECT_TRUE(rs->EOF_());
    EXPECT_TRUE(answers.messages.empty());
    const QString reference = path(QStringLiteral("reference.csv"));
    db.psql(QStringLiteral("\\copy (") + kQuery + QStringLiteral(") TO '") + reference + QStringLiteral("' CSV"));
    EXPECT_EQ(exptest::python(kCheckPage, {file, reference, QStringLiteral("id,label,amount,stamp,flag,day")}),
              QStringLiteral("100000"));
    const QByteArray page = read(file);
    EXPECT_TRUE(page.contains("<TD>&lt;script&gt;alert(&quot;x&quot; &amp; 1)&lt;/script&gt; &lt;b&gt;bold&lt;/b&gt;</TD>"));
    EXPECT_TRUE(page.contains("<TD>Grüße – 東京 😀 ñ</TD>"));
}

// The page line by line for one record of two fields, one of them NULL.
TEST_F(Markwen, PageLayout) {
    auto rs = open(QStringLiteral("SELECT 1 AS a, NULL::text AS b"));
    const QString file = path(QStringLiteral("one.htm"));
    QString config = file;  // a given name skips the dialog
    exporter->Export(rs, config);
    EXPECT_EQ(read(file), QByteArray("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n  <META charset=\"utf-8\">\r\n"
                                     "  <TITLE>Query Results</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                                     "  <CENTER><H3>Query Results</H3></CENTER>\r\n  <CENTER><TABLE BORDER=1>\r\n"
                                     "    <TR>\r\n      <TH><B>a</B></TH><TH><B>b</B></TH>\r\n    </TR>\r\n"
                                     "    <TR>\r\n      <TD>1</TD><TD></TD>\r\n    </TR>\r\n"
                                     "  </TABLE></CENTER>\r\n</BODY>\r\n</HTML>\r\n"));
    auto empty = open(QStringLiteral("SELECT 1 AS a WHERE false"));
    exporter->Export(empty, config);
    EXPECT_FALSE(read(file).contains("<TD>"));
    EXPECT_TRUE(read(file).contains("    </TR>\r\n  </TABLE></CENTER>\r\n"));
}

// The dialog keeps an accepted name for the next export, which then asks before overwriting;
// closing it aborts.
TEST_F(Markwen, TheDialogRemembersItsNameAndClosingAborts) {
    const QString file = path(QStringLiteral("again.html"));
    auto first = open(QStringLiteral("SELECT 1 AS a"));
    // Enter in the name box exports; it does not browse
    exportThroughDialog(first, [&](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        name->setFocus();
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(answers.fileRequests.empty());
    EXPECT_TRUE(read(file).contains("<TD>1</TD>"));
    QString offered;
    answers.answers = {ui::vbYes};
    auto second = open(QStringLiteral("SELECT 2 AS a"));
    EXPECT_EQ(exportThroughDialog(second, [&](QDialog* d) {
                  offered = d->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text();
                  accept(d, QString());
              }),
              file);
    EXPECT_EQ(offered, file);
    EXPECT_EQ(answers.prompts(), QStringList{QStringLiteral("File exists - overwrite?")});
    EXPECT_TRUE(read(file).contains("<TD>2</TD>"));

    auto third = open(QStringLiteral("SELECT 3 AS a"));
    EXPECT_TRUE(exportThroughDialog(third, [](QDialog* d) { d->reject(); }).isEmpty());
    EXPECT_EQ(answers.prompts().last(), QStringLiteral("No filename specified, export aborted!"));
    EXPECT_TRUE(read(file).contains("<TD>2</TD>"));
}

// Stop in the progress window ends the table where it is: the page is still whole, and says
// so. While the page is written the file of that name holds what it held before.
TEST_F(Markwen, StopEndsThePageWhereItIs) {
    auto rs = open(QStringLiteral("SELECT g, 'row ' || g AS label FROM generate_series(1, 400000) g"));
    const QString file = path(QStringLiteral("stopped.html"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the page before");
    }
    exptest::StopOnProgress stop;
    QByteArray during;
    stop.onShow = [&] { during = read(file); };
    QString config = file;
    exporter->Export(rs, config);
    EXPECT_EQ(stop.caption, QStringLiteral("Exporting to Basic HTML..."));
    EXPECT_EQ(during, QByteArray("the page before"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.startsWith(QStringLiteral("Export stopped after ")));
    EXPECT_TRUE(answers.messages[0].prompt.endsWith(file + QStringLiteral(" holds the records written so far.")));
    const QString rows = exptest::python(QStringLiteral(
        "import sys, html5lib\n"
        "doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(open(sys.argv[1], 'rb').read())\n"
        "print(len(list(doc.iter('tr'))) - 1)"), {file});
    EXPECT_GT(rows.toInt(), 0);
    EXPECT_LT(rows.toInt(), 400000);
    EXPECT_TRUE(read(file).endsWith("</HTML>\r\n"));
}

} // namespace
