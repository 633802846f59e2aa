// The delimited-text plug-in, loaded by its ProgID: files that read back as CSV, the options
// and substitution map remembered per user, the dialog's checks, and a progress window that
// blocks the other windows and stops the export on request.
#include "PluginTools.h"
#include <QTest>
#include "ScriptedResponder.h"
#include "utilities/KxUtils.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const QString kProgId = QStringLiteral("Plainor.Corvane_Exporter");
const QString kQuery = QStringLiteral("SELECT id, label, amount, stamp, flag::text AS flag, day FROM awkward ORDER BY id");
const QString kOptions = QStringLiteral("Software\\Corvane\\ASCII Exporter");
const QString kMap = QStringLiteral("Software\\Corvane\\ASCII Exporter\\Substitution Map");

// Reads both files with Python's csv module and prints the row count; fails on any difference.
const QString kCompareCsv = QStringLiteral(R"(
import csv, sys
def rows(p):
    with open(p, newline='', encoding='utf-8') as f:
        return list(csv.reader(f, strict=True))
a, b = rows(sys.argv[1]), rows(sys.argv[2])
for i, (x, y) in enumerate(zip(a, b)):
    if x != y:
        sys.exit('row %d differs: %r != %r' % (i, x, y))
if len(a) != len(b):
    sys.exit('%d rows, expected %d' % (len(a), len(b)))
print(len(a))
)");

template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
}

struct Options {
    QString file;
    int quote = 1;  // 0 none, 1 character, 2 Ascii value
    QString quoteText = QStringLiteral("\"");
    QString delimiter = QStringLiteral(",");
    bool trailing = false;
};

void fill(QWidget* d, const Options& o) {
    child<QLineEdit>(d, "txtFileName")->setText(o.file);
    child<QRadioButton>(d, o.quote == 0 ? "optQuote0" : o.quote == 1 ? "optQuote1" : "optQuote2")->setChecked(true);
    child<QLineEdit>(d, o.quote == 2 ? "txtQuoteAscii" : "txtQuoteChar")->setText(o.quoteText);
    child<QRadioButton>(d, "optDelimiter0")->setChecked(true);
    child<QLineEdit>(d, "txtDelimChar")->setText(o.delimiter);
    child<QCheckBox>(d, "chkTrailing")->setChecked(o.trailing);
}

class Plainor : public ::testing::Test {
protected:
    void SetUp() override {
        exporter = exptest::loadPlugin(QStringLiteral(PLAINOR_FILE), kProgId);
        ASSERT_TRUE(exporter);
        c.Open(db.connectString());
    }
    std::optional<ado::Recordset> open(const QString& sql = kQuery) {
        ado::Recordset rs;
        rs.Open(sql, c, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs;
    }
    // Exports with the dialog filled as given and accepted.
    QString exportWith(std::optional<ado::Recordset>& rs, const Options& o) {
        exptest::whenModal(QStringLiteral("frmExport"), [o](QDialog* d) {
            fill(d, o);
            child<QPushButton>(d, "cmdExport")->click();
        });
        QString config;
        exporter->Export(rs, config);
        return config;
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    testenv::RegistryFolder registry;
    testenv::TestDatabase db{QStringLiteral("plainor")};
    ado::Connection c;
    std::shared_ptr<Stemwyn::_qvExporter> exporter;
    testenv::ScriptedResponder answers;
    QTemporaryDir dir;
    KxUtils kx;
};

TEST_F(Plainor, NamesItself) {
    EXPECT_EQ(exporter->Description(), QStringLiteral("ASCII Text File"));
    EXPECT_EQ(exporter->Version(), QStringLiteral("1.0.14"));
    EXPECT_TRUE(exporter->Author().contains(QStringLiteral("\r\n")));
}

// 100,000 rows with NULLs, delimiters, quotes, line breaks, markup and non-ASCII text read back
// with a real CSV reader exactly as the server's own CSV writer gives them.
TEST_F(Plainor, WritesCsvThatReadsBackValueForValue) {
    exptest::makeAwkwardTable(db, 100000);
    auto rs = open();
    const QString file = path(QStringLiteral("out.csv"));
    EXPECT_EQ(exportWith(rs, {file}), file);
    EXPECT_FALSE(rs.has_value());  // closed and released
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, QStringLiteral("Exported 100000 records to ") + file);
    EXPECT_EQ(answers.messages[0].icon(), ui::vbInformation);
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Data Export"));

    const QString reference = path(QStringLiteral("reference.csv"));
    db.psql(QStringLiteral("\\copy (") + kQuery + QStringLiteral(") TO '") + reference + QStringLiteral("' CSV"));
    EXPECT_EQ(exptest::python(kCompareCsv, {file, reference}), QStringLiteral("100000"));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\"1\",\"\",\"\",\"\",\"\",\"\"\r\n\"2\",\"a,b;c\tTab\",\"-1.50\""));
    EXPECT_TRUE(bytes.endsWith("\"100000\",\"row 100000\",\"125000.00\",\"2020-03-10 10:40:00\",\"true\",\"2020-01-01\"\r\n"));  // no empty line at the end
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));

    // what was accepted is remembered for the user
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_CURRENT_USER, kOptions, QStringLiteral("Quote Type")), QStringLiteral("1"));
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_CURRENT_USER, kOptions, QStringLiteral("Quote Character")), QStringLiteral("\""));
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_CURRENT_USER, kOptions, QStringLiteral("Trailing Delimiter")), QStringLiteral("0"));
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_CURRENT_USER, kMap, QStringLiteral("Entries")), QStringLiteral("0"));
}

// A binary value is written as the server prints it, so an empty one ("\x") stays apart from
// NULL (nothing). Enter in the file name box exports (it does not browse).
TEST_F(Plainor, EmptyBinaryValuesStayApartFromNull) {
    const QString sql = QStringLiteral("SELECT i, b FROM (VALUES (1, NULL::bytea), (2, ''::bytea), (3, '\\x00ff'::bytea)) v(i, b) ORDER BY i");
    auto rs = open(sql);
    const QString file = path(QStringLiteral("binary.csv"));
    Options o{QString()};
    o.quote = 0;
    exptest::whenModal(QStringLiteral("frmExport"), [o, file](QDialog* d) {
        fill(d, o);
        auto* name = child<QLineEdit>(d, "txtFileName");
        name->setFocus();
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QString config;
    exporter->Export(rs, config);
    EXPECT_TRUE(answers.fileRequests.empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1,\r\n2,\\x\r\n3,\\x00ff\r\n"));
    EXPECT_EQ(db.psql(QStringLiteral("SELECT b::text FROM (") + sql + QStringLiteral(") s WHERE i > 1 ORDER BY i")).trimmed(),
              QStringLiteral("\\x\n\\x00ff"));
}

// Closing the dialog cancels: nothing is written, the recordset comes back open.
TEST_F(Plainor, ClosingTheDialogAbortsAndKeepsTheRecordset) {
    db.psql(QStringLiteral("CREATE TABLE awkward (id int)"));
    auto rs = open(QStringLiteral("SELECT 1 AS id"));
    exptest::whenModal(QStringLiteral("frmExport"), [](QDialog* d) { d->reject(); });
    QString config;
    exporter->Export(rs, config);
    EXPECT_TRUE(config.isEmpty());
    ASSERT_TRUE(rs.has_value());
    EXPECT_TRUE(rs->IsOpen());
    EXPECT_EQ(answers.prompts(), QStringList{QStringLiteral("No filename specified - Export aborted!")});
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
}

// Each check of the Export button keeps the dialog open with its message; an existing file is
// overwritten only after Yes.
TEST_F(Plainor, TheExportButtonChecksEachOption) {
    const QString file = path(QStringLiteral("exists.txt"));
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old\r\n");
    existing.close();
    struct Case {
        Options options;
        QString message;
    } cases[] = {
        {{file, 1, QString()}, QStringLiteral("You must specify a quoting character!")},
        {{file, 1, QStringLiteral("\""), QString()}, QStringLiteral("You must specify a delimiting character!")},
        {{file, 2, QStringLiteral("300")}, QStringLiteral("You must specify an Ascii value from 0 to 255 for the quoting character!")},
        {{QString()}, QStringLiteral("You must specify a filename!")},
        {{file}, QStringLiteral("File exists - overwrite?")},
    };
    answers.answers = {ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK, ui::vbNo, ui::vbYes};
    auto rs = open(QStringLiteral("SELECT 'new' AS v"));
    exptest::whenModal(QStringLiteral("frmExport"), [&](QDialog* d) {
        for (const Case& k : cases) {
            const size_t before = answers.messages.size();
            fill(d, k.options);
            child<QPushButton>(d, "cmdExport")->click();
            ASSERT_EQ(answers.messages.size(), before + 1);
            EXPECT_EQ(answers.messages.back().prompt, k.message);
            EXPECT_TRUE(d->isVisible()) << k.message.toStdString();
        }
        // Ascii value 9 encloses every value in tabs; Yes to the overwrite question
        fill(d, {file, 2, QStringLiteral("9")});
        child<QPushButton>(d, "cmdExport")->click();
    });
    QString config;
    exporter->Export(rs, config);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\tnew\t\r\n"));
}

// The map is loaded from the user's settings: a missing "Search - n" ends it (a stored text
// "Not Found" is a real entry), and saving a shorter map leaves the older values unread.
TEST_F(Plainor, TheSubstitutionMapIsRememberedAndEndsAtAMissingEntry) {
    auto put = [&](const QString& name, const QString& value) {
        kx.RegWrite(KxUtils::HKEY_CURRENT_USER, kMap, name, KxUtils::ValString, value);
    };
    put(QStringLiteral("Entries"), QStringLiteral("3"));
    put(QStringLiteral("Search - 1"), QStringLiteral("Not Found"));
    put(QStringLiteral("Replace - 1"), QStringLiteral("n/a"));
    put(QStringLiteral("Replace - 2"), QStringLiteral("lost"));
    put(QStringLiteral("Search - 3"), QStringLiteral("x"));
    put(QStringLiteral("Replace - 3"), QStringLiteral("y"));
    auto rs = open(QStringLiteral("SELECT 'Not Found' AS a, 'x' AS b"));
    const QString file = path(QStringLiteral("map.txt"));
    int listed = -1;
    exptest::whenModal(QStringLiteral("frmExport"), [&](QDialog* d) {
        listed = child<QTreeWidget>(d, "lvSubMap")->topLevelItemCount();
        // a second entry for a search text already there is refused
        child<QLineEdit>(d, "txtSearch")->setText(QStringLiteral("Not Found"));
        child<QLineEdit>(d, "txtReplace")->setText(QStringLiteral("other"));
        child<QPushButton>(d, "cmdAdd")->click();
        fill(d, {file, 0, QString(), QStringLiteral("|")});
        child<QPushButton>(d, "cmdExport")->click();
    });
    QString config;
    exporter->Export(rs, config);
    EXPECT_EQ(listed, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("n/a|x\r\n"));
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_CURRENT_USER, kMap, QStringLiteral("Entries")), QStringLiteral("1"));
    EXPECT_EQ(kx.RegRead(KxUtils::HKEY_CURRENT_USER, kMap, QStringLiteral("Search - 3")), QStringLiteral("x"));
}

// While it writes, the progress window is the application's modal window (the others take no
// input but the program goes on serving events); Stop ends the export with the records so far.
TEST_F(Plainor, TheProgressWindowBlocksTheOthersAndStops) {
    exptest::makeAwkwardTable(db, 100000);
    QWidget other;
    other.show();
    const QString file = path(QStringLiteral("stopped.csv"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the file before");
    }
    QByteArray during;
    int ticks = 0;
    bool wasModal = false;
    bool otherBlocked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frmStatus")) {
            wasModal = true;
            otherBlocked = QApplication::activeModalWidget() != &other && !other.isActiveWindow();
            QFile target(file);
            if (target.open(QIODevice::ReadOnly)) during = target.readAll();
            if (auto* stop = modal->findChild<QPushButton*>(QStringLiteral("cmdStop"))) stop->click();
        }
    });
    poll.start(5);
    auto rs = open();
    answers.answers = {ui::vbYes};   // "File exists - overwrite?"
    exportWith(rs, {file});
    poll.stop();
    // while the export wrote, the file of that name held what it held before
    EXPECT_EQ(during, QByteArray("the file before"));
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(otherBlocked);
    EXPECT_GT(ticks, 1);
    ASSERT_TRUE(rs.has_value());
    EXPECT_TRUE(rs->IsOpen());
    ASSERT_EQ(answers.messages.size(), 2u);
    const QString prompt = answers.messages[1].prompt;
    ASSERT_TRUE(prompt.startsWith(QStringLiteral("Export stopped after "))) << prompt.toStdString();
    const long long written = prompt.mid(21).section(QLatin1Char(' '), 0, 0).toLongLong();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 100000);
    const QString count = exptest::python(QStringLiteral("import csv,sys\nprint(len(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))))"),
                                          {file});
    EXPECT_EQ(count.toLongLong(), written);
}

} // namespace
