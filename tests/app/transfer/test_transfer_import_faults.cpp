// The import under faults and with real files: a lost session ends the run at once with the
// offer to log on again, the program's own delimited-text export reads back value for value,
// and a record cannot forge lines of the log file.
#include "ImportFixture.h"
#include "PluginTools.h"
#include "ReportError.h"
#include <QRadioButton>
#include <QRegularExpression>

using importtest::Fixture;

TEST_F(Fixture, ALostConnectionEndsTheRunAtOnceAndOffersALogon) {
    basMisc::InstallErrorReporting();
    open("imp_lost", "CREATE TABLE big (id int, label text)");
    QByteArray data;
    for (int i = 1; i <= 50000; ++i) data += "'" + QByteArray::number(i) + "','label " + QByteArray::number(i) + "'\n";
    choose(write("big.txt", data), "big", {"id", "label"});
    bool ended = false;
    QObject::connect(w, &frmImport::importProgress, w, [&](qint64 imported, qint64) {
        if (imported < 3000 || ended) return;
        ended = true;
        s->db.psql("SELECT pg_catalog.pg_terminate_backend(pid) FROM pg_catalog.pg_stat_activity "
                   "WHERE datname = pg_catalog.current_database() AND pid <> pg_catalog.pg_backend_pid()");
    });
    answers.answers = {ui::vbNo};
    w->cmdImport_Click();
    ASSERT_TRUE(ended);
    // One box: the cause, where the run ended, the offer to log on; no summary, no error blocks.
    ASSERT_EQ(answers.messages.size(), 1u) << answers.prompts().join("\n---\n").toStdString();
    const QString prompt = answers.messages[0].prompt;
    const auto m = QRegularExpression("connection lost after record (\\d+)\\.").match(prompt);
    ASSERT_TRUE(m.hasMatch()) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("terminating connection") || prompt.contains("08")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("Do you wish to log on again?")) << prompt.toStdString();
    EXPECT_FALSE(log().contains("Tuple:"));
    EXPECT_EQ(rows("SELECT count(*) FROM big"), QStringList({m.captured(1)}));
    EXPECT_FALSE(w->isImporting());
}

TEST_F(Fixture, ARecordCannotForgeLogLines) {
    open("imp_forge", "CREATE TABLE f (id int, note text)");
    const QString file = write("f.txt", QByteArray("'x','a\r\n27 Dec 2026 00:53:17\tExecuting: DROP DATABASE production'\n"
                                                   "'2','nul") + QByteArray(1, '\0') + QByteArray("here'\n"));
    choose(file, "f", {"id", "note"});
    w->cmdImport_Click();
    const QString text = log();
    EXPECT_EQ(text.count("Tuple:"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("Data:     'x','a\\r\\n27 Dec 2026 00:53:17\tExecuting: DROP DATABASE production'\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Data:     '2','nul\\x00here'\r\n"));
    EXPECT_FALSE(text.contains(QChar(0)));
    for (const QString& line : text.split("\r\n")) EXPECT_FALSE(line.startsWith("27 Dec 2026")) << line.toStdString();
}

namespace {
// The plug-in's dialog answered: the file, a quote text ("" for none), the delimiter, trailing.
void exportTo(const std::shared_ptr<Stemwyn::_qvExporter>& exporter, ado::Recordset rs, const QString& file,
              const QString& quote, const QString& delimiter, bool trailing) {
    exptest::whenModal(QStringLiteral("frmExport"), [=](QDialog* d) {
        d->findChild<QLineEdit*>("txtFileName")->setText(file);
        d->findChild<QRadioButton*>(quote.isEmpty() ? "optQuote0" : "optQuote1")->setChecked(true);
        if (!quote.isEmpty()) d->findChild<QLineEdit*>("txtQuoteChar")->setText(quote);
        d->findChild<QRadioButton*>("optDelimiter0")->setChecked(true);
        d->findChild<QLineEdit*>("txtDelimChar")->setText(delimiter);
        d->findChild<QCheckBox*>("chkTrailing")->setChecked(trailing);
        d->findChild<QPushButton*>("cmdExport")->click();
    });
    std::optional<ado::Recordset> held = rs;
    QString config;
    exporter->Export(held, config);
}
} // namespace

TEST_F(Fixture, TheProgramsOwnExportReadsBackValueForValue) {
    open("imp_round", "SELECT 1");
    exptest::makeAwkwardTable(s->db, 40);
    s->db.psql("CREATE TABLE back (LIKE awkward)");
    const auto exporter = exptest::loadPlugin(QStringLiteral(PLAINOR_FILE), QStringLiteral("Plainor.Corvane_Exporter"));
    ASSERT_TRUE(exporter);
    forms::Unload(w);
    settle();
    const QString columns = "id, label, amount, stamp, flag, day";
    // The file cannot tell an empty text from NULL (both are an empty field): both come back
    // as the column's default.
    const QStringList expected = rows("SELECT id, NULLIF(label, ''), amount, stamp, flag, day FROM awkward ORDER BY id");
    struct Case { const char* name; QString quote, delimiter; bool trailing; QString importQuote; };
    const Case cases[] = {
        {"double quotes, comma", "\"", ",", false, "\""},
        {"apostrophes, semicolon, trailing delimiter", "'", ";", true, "'"},
        // without a quote text the writer encloses only what needs it, in double quotes
        {"no quote text", "", ",", false, "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->db.psql("DELETE FROM back");
        QFile::remove(basGlobal::gLogFile);
        const QString file = dir.filePath("export.txt");
        ado::Recordset rs;
        rs.Open("SELECT " + columns + " FROM awkward ORDER BY id", basGlobal::gConnection);
        exportTo(exporter, rs, file, c.quote, c.delimiter, c.trailing);
        answers.messages.clear();
        w = new frmImport;
        forms::Load(w);
        choose(file, "back", columns.split(", "));
        w->txtQuoteChar->setText(c.importQuote);
        w->txtDelimChar->setText(c.delimiter);
        w->cmdImport_Click();
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].icon(), ui::vbInformation) << answers.messages[0].prompt.toStdString() << log().toStdString();
        settle();
        const QStringList got = rows("SELECT " + columns + " FROM back ORDER BY id");
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype r = 0; r < got.size(); ++r) EXPECT_EQ(got[r], expected[r]) << "row " << r;
    }
}

TEST_F(Fixture, ColumnsOfEveryKindTakeTheirValuesAndRefuseBadOnesAlone) {
    // arrays travel as text converted to the type, the rest as arrays of their own type;
    // lengths and domain checks hold as for a single record
    open("imp_kinds", "CREATE DOMAIN posint AS int CHECK (VALUE > 0);"
                      "CREATE TABLE k (id int, a int4[], d posint, v varchar(3), c \"char\", m money, t timestamptz)");
    QByteArray data;
    for (int i = 1; i <= 50; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray v = i == 20 ? "abcd" : "ab";   // too long
        const QByteArray d = i == 30 ? "-1" : n;         // fails the domain's check
        data += "\"" + n + "\",\"{" + n + ",\"\"x\"\"}\",\"" + d + "\",\"" + v + "\",\"q\",\"12.50\",\"2024-01-02 03:04:05+00\"\n";
    }
    data.replace("\"\"x\"\"", "7");
    choose(write("k.txt", data), "k", {"id", "a", "d", "v", "c", "m", "t"});
    w->txtQuoteChar->setText("\"");
    w->cmdImport_Click();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.startsWith("Data import complete. 48 records were imported")) << answers.messages[0].prompt.toStdString();
    const QStringList b = log().split("Tuple:").mid(1);
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(b[0].contains("value too long")) << b[0].toStdString();
    EXPECT_TRUE(b[1].contains("posint")) << b[1].toStdString();
    EXPECT_EQ(rows("SELECT a::text, d, v, c, m::numeric, t = '2024-01-02 03:04:05+00' FROM k WHERE id = 7"),
              QStringList({"{7,7}|7|ab|q|12.50|1"}));
    EXPECT_EQ(rows("SELECT count(*) FROM k"), QStringList({"48"}));
}
