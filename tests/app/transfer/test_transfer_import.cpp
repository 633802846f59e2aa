// The text import inserts every good record of a delimited or quoted file exactly, refuses the
// others into the log file with their line numbers while the run goes on, and can be stopped.
#include "ImportFile.h"
#include "ImportFixture.h"
#include "ImportFormat.h"
#include "ImportStatements.h"
#include "Commands.h"
#include "Status.h"
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>

using importtest::Fixture;
using transfer::ImportFormat;
using transfer::RecordCheck;

namespace {
// Fields not set here keep the defaults of ImportFormat; the cases below rely on a comma as the
// default delimiter.
ImportFormat quoted(QChar q = QLatin1Char('\'')) {
    ImportFormat f;
    f.quote = q;
    return f;
}
// An empty quote option turns quoting off, so a record is judged by counting delimiters instead of
// quote characters.
ImportFormat unquoted(bool trailing) {
    ImportFormat f;
    f.quote.reset();
    f.trailingDelimiter = trailing;
    return f;
}

// The error blocks of a log as "tuple line error" texts.
QStringList blocks(const QString& log) {
    static const QRegularExpression re(QStringLiteral("Tuple:    (\\d+)\r\nLine:     (\\d+)\r\nError:    ([^\r]*)"));
    QStringList out;
    for (auto m = re.globalMatch(log); m.hasNext();) {
        const auto x = m.next();
        out << x.captured(1) + QLatin1Char(' ') + x.captured(2) + QLatin1Char(' ') + x.captured(3);
    }
    return out;
}
} // namespace

TEST(ImportFormat, RecordsAreCompletedSplitOrRefused) {
    struct Case {
        const char* name;
        ImportFormat f;
        int columns;
        QString text;
        RecordCheck::State state;
        QStringList values;  // for complete records; empty when the split refuses
    };
    // In a quoted format the state depends on whether a quote is still open at the end of the
    // text. "'a','b" leaves one open and asks for more, while "'a'" has closed its only field and
    // is too short, with two quotes where two columns need four. "'a'x,'b'" has the right number
    // of quotes, so the check calls it complete and the split has to refuse it.
    const Case cases[] = {
        {"quoted", quoted(), 2, "'a','b'", RecordCheck::Complete, {"a", "b"}},
        {"delimiters inside quotes", quoted(QLatin1Char('"')), 2, "\"a,b\" , \"c;d\"", RecordCheck::Complete, {"a,b", "c;d"}},
        {"open quote at line end", quoted(), 2, "'a','b", RecordCheck::NeedMore, {}},
        {"doubled quote is one quote", quoted(), 2, "'a','it''s'''", RecordCheck::Complete, {"a", "it's'"}},
        {"doubled quote at line end", quoted(), 2, "'a','x''", RecordCheck::NeedMore, {}},
        {"empty and bare fields", quoted(QLatin1Char('"')), 4, "\"a\",,12.5,\"\"", RecordCheck::Complete, {"a", "", "12.5", ""}},
        {"trailing delimiter after quotes", quoted(), 2, "'a','b',", RecordCheck::Complete, {"a", "b"}},
        {"quoted values without delimiters", quoted(), 2, "'a' 'b'", RecordCheck::Complete, {"a", "b"}},
        {"short line outside quotes", quoted(), 2, "'a'", RecordCheck::TooFew, {}},
        {"a field too many", quoted(), 2, "'a',5,'b'", RecordCheck::TooMany, {}},
        {"text after a closing quote", quoted(), 2, "'a'x,'b'", RecordCheck::Complete, {}},
        {"trailing delimiter", unquoted(true), 2, "1,2,", RecordCheck::Complete, {"1", "2"}},
        {"text after trailing delimiter is dropped", unquoted(true), 2, "1,2,3", RecordCheck::Complete, {"1", "2"}},
        {"too many delimiters", unquoted(true), 2, "1,2,3,", RecordCheck::TooMany, {}},
        {"short line is not joined", unquoted(false), 3, "1,2", RecordCheck::TooFew, {}},
        {"empty middle field", unquoted(false), 3, "1,,3", RecordCheck::Complete, {"1", "", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordCheck check = transfer::CheckRecord(c.text, c.f, c.columns);
        EXPECT_EQ(check.state, c.state);
        // Splitting is tried just for records the check calls complete; for the other states the
        // state itself is the whole result.
        if (c.state != RecordCheck::Complete) continue;
        QString why;
        const auto values = transfer::SplitRecord(c.text, c.f, c.columns, &why);
        // An empty list can stand for a refusal because the cases that do split give one value per
        // column, even when a value is empty. A refusal must also give its reason.
        if (c.values.isEmpty()) {
            EXPECT_FALSE(values.has_value());
            EXPECT_FALSE(why.isEmpty());
        } else {
            ASSERT_TRUE(values.has_value()) << why.toStdString();
            EXPECT_EQ(*values, c.values);
        }
    }
    // Two columns need four quote characters and three quoted fields bring six, so this record is
    // already refused on its quotes.
    const RecordCheck many = transfer::CheckRecord("'a','b','c'", quoted(), 2);
    EXPECT_EQ(many.expected, 4);
    EXPECT_EQ(many.found, 6);
    EXPECT_EQ(transfer::CheckMessage(many, quoted()), "Too many quote characters found.");
    // Here the four quotes are just what two columns need, and the bare 5 shows up only when
    // fields are counted. That is why the message and the two numbers speak of fields: 2 expected,
    // 3 found.
    const RecordCheck fields = transfer::CheckRecord("'a',5,'b'", quoted(), 2);
    EXPECT_EQ(transfer::CheckMessage(fields, quoted()), "Too many fields found.");
    EXPECT_EQ(fields.expected, 2);
    EXPECT_EQ(fields.found, 3);
}

TEST(ImportStatements, TextsForEachServerAndQuotedValues) {
    // The server profile is global and the statement texts depend on it, so it is copied here and
    // put back at the end. The checks in between are EXPECT, which carry on after a failure, so
    // the last line is still reached.
    const ServerProfile saved = basGlobal::gServerProfile;
    basGlobal::gServerProfile.major = 7;
    basGlobal::gServerProfile.minor = 1;
    basGlobal::gServerProfile.lastSystemOid = 18655;
    // With this off, the server reads a backslash in a plain literal as an escape. The SQL
    // therefore holds two: corvane\\_% in the statement reaches LIKE as corvane\_%, where the
    // underscore matches only itself.
    basGlobal::gServerProfile.standardConformingStrings = false;
    // the shared filter: underscores escaped, so "pgbench_like" is not taken for a system table
    EXPECT_EQ(transfer::TableListQuery(),
              "SELECT DISTINCT ON(table_name) table_oid, table_name FROM corvane_tables WHERE table_oid > 18655 AND "
              "table_name NOT LIKE 'corvane\\\\_%' AND table_name NOT LIKE 'pg\\\\_%' ORDER BY table_name");
    EXPECT_EQ(transfer::ColumnListQuery(20001),
              "SELECT column_name FROM corvane_tables WHERE column_position > 0 AND table_oid = 20001 ORDER BY column_position");
    // The empty value for b takes its column out of the statement, so the server fills in the
    // column's default. The quote in the table name and the apostrophe are doubled, and so is the
    // backslash under the setting above.
    EXPECT_EQ(transfer::InsertStatement("t\"x", {"a", "b", "c"}, {"it's", "", "back\\slash"}),
              "INSERT INTO \"t\"\"x\" (\"a\", \"c\") VALUES ('it''s', 'back\\\\slash')");
    // Starting again from the saved profile keeps the values of the first half from leaking into
    // the second.
    basGlobal::gServerProfile = saved;
    basGlobal::gServerProfile.major = 15;
    basGlobal::gServerProfile.lastSystemOid = 16383;
    basGlobal::gServerProfile.standardConformingStrings = true;
    EXPECT_TRUE(transfer::TableListQuery().contains("table_oid > 16383::pg_catalog.oid AND"));
    // This is the largest unsigned 32-bit number; carried through a signed 32-bit integer it would
    // come out as -1 in the statement.
    EXPECT_TRUE(transfer::ColumnListQuery(4294967295u).contains("table_oid = 4294967295::pg_catalog.oid ORDER BY"));
    // With its one value empty there is no column left to name, so the result is an empty text and
    // not a broken INSERT.
    EXPECT_EQ(transfer::InsertStatement("t", {"a"}, {""}), "");
    // Rows of a batch share one column list, so an empty value cannot drop its column as in the
    // single insert; it becomes DEFAULT in its own row. The doubled apostrophe keeps the rest of
    // the last value inside the literal.
    EXPECT_EQ(transfer::InsertBatchStatement("t", {"a", "b"}, {{"1", ""}, {"", "x'); DROP TABLE t; --"}}),
              "INSERT INTO \"t\" (\"a\", \"b\") VALUES ('1', DEFAULT), (DEFAULT, 'x''); DROP TABLE t; --')");
    // Arrays: an element's quotes and backslashes escaped for the array, then the whole array
    // through the literal quoting; a missing value is NULL. An array of the column's own type,
    // or text converted to the type.
    EXPECT_EQ(transfer::InsertArraysStatement("t", {"a", "b"}, {"\"pg_catalog\".\"int4\"[]", "\"public\".\"text\""},
                                              {{QString("1"), QString("say \"hi\" \\ it's")}, {QString("2"), std::nullopt}}),
              "INSERT INTO \"t\" (\"a\", \"b\") SELECT u.c0, u.c1::\"public\".\"text\" FROM ROWS FROM "
              "(pg_catalog.unnest('{\"1\",\"2\"}'::\"pg_catalog\".\"int4\"[]), pg_catalog.unnest(E'{\"say \\\\\"hi\\\\\" \\\\\\\\ it''s\",NULL}'"
              "::pg_catalog.text[])) AS u(c0, c1)");
    basGlobal::gServerProfile = saved;
}

TEST_F(Fixture, TheToolsMenuOpensOneWindow) {
    open("imp_menu", "CREATE TABLE m (a int)");
    // The fixture's own window has to be gone first, or the menu command could find that one
    // instead of opening a window.
    forms::Unload(w);
    settle();
    // Clearing the view here makes the count of loading messages below cover the two menu runs
    // alone.
    basMisc::ClearLogView();
    ASSERT_TRUE(commands::IsBound("mnuToolsImport"));
    ASSERT_TRUE(commands::Run("mnuToolsImport"));
    QWidget* first = forms::FindByName("frmImport");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(commands::Run("mnuToolsImport"));
    // The same pointer and a single loading message together show that the second run brought back
    // the open window and did not build another.
    EXPECT_EQ(forms::FindByName("frmImport"), first);
    EXPECT_EQ(testenv::logTexts().filter("Loading Form: frmImport").size(), 1);
    w = qobject_cast<frmImport*>(first);
}

TEST(ImportFile, LinesEndAtCrLfOrCrLfAndKeepTheirEnding) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes mix the three kinds of line end. The CR LF pair directly after another gives an
    // empty fifth line that still counts, and the last line has no ending at all.
    f.write("a\r\nb\rc\nd\r\n\r\ne");
    f.close();
    transfer::ImportFile file;
    ASSERT_TRUE(file.open(path));
    QStringList got;
    transfer::ImportFile::Line line;
    while (file.next(line)) got << QString::number(line.number) + ":" + line.bytes + ":" + line.ending.toHex();
    EXPECT_EQ(got, QStringList({"1:a:0d0a", "2:b:0d", "3:c:0a", "4:d:0d0a", "5::0d0a", "6:e:"}));
    // After the last line the position must equal the size, although no line end closes the file.
    EXPECT_EQ(file.position(), file.size());

    // a CR LF split across two reads of the file is still one line end
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The carriage return is byte 1,048,576, the last of the first mebibyte, and the line feed is
    // the first byte of the next. A reader that judged the carriage return alone would report an
    // extra empty line between the two.
    f.write(QByteArray((1 << 20) - 1, 'x') + "\r\nb");
    f.close();
    ASSERT_TRUE(file.open(path));
    got.clear();
    while (file.next(line)) got << QString::number(line.bytes.size()) + ":" + line.ending.toHex();
    EXPECT_EQ(got, QStringList({QString::number((1 << 20) - 1) + ":0d0a", "1:"}));
}

TEST_F(Fixture, EveryLineEndImportsTrickyValuesExactly) {
    open("imp_ends", "CREATE TABLE people (id int PRIMARY KEY, name text, note text DEFAULT 'none')");
    for (const QByteArray eol : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(eol.toHex().toStdString());
        // The ids are a primary key, so rows left from the previous line end would make the server
        // refuse the same six records.
        s->db.psql("DELETE FROM people");
        // Record 2 ends in a backslash right before the closing quote, which must not escape it.
        // Records 3 and 4 hold delimiters, SQL and placeholder marks that have to stay plain text.
        // Record 5 has characters of two and three bytes and a line end inside its value.
        const QByteArray data = "\"1\",\"plain\",\"x\"" + eol +
                                "\"2\",\"it's\",\"back\\slash\\\"" + eol +
                                "\"3\",\"a,b;c\",\"'); DROP TABLE people; --\"" + eol +
                                "\"4\",\"{fn UCASE('x')} ? $1 :n\",\"tab\there\"" + eol +
                                "\"5\",\"\xc3\xa9\xe2\x82\xac \xe6\xbc\xa2\",\"multi" + eol + "line\"" + eol +
                                "\"6\",\"\",\"\"";  // no line end after the last record
        const QString file = write("people.txt", data);
        // The first pass uses the window that open made. A run without errors closes it, so later
        // passes find the pointer null and need a new one.
        if (!w) {
            w = new frmImport;
            forms::Load(w);
        }
        choose(file, "people", {"id", "name", "note"});
        // This choice gives the quote character by its code; 34 is the double quote.
        w->optQuote[2]->setChecked(true);
        w->txtQuoteAscii->setText("34");
        answers.messages.clear();
        w->cmdImport_Click();
        ASSERT_EQ(answers.messages.size(), 1u) << answers.prompts().join("\n").toStdString();
        EXPECT_EQ(answers.messages[0].prompt, "Data import complete. 6 records were imported from " + file);
        EXPECT_EQ(answers.messages[0].title, "Data Import");
        EXPECT_EQ(answers.messages[0].icon(), ui::vbInformation);
        settle();
        EXPECT_TRUE(w.isNull()) << "a run without errors closes the window";
        // A line end inside a quoted value is stored as the file has it, so the expected text
        // changes with each pass.
        const QString multi = "multi" + QString::fromLatin1(eol) + "line";
        // In record 6 both fields are empty: name has no default and becomes null, note takes its
        // default 'none'.
        EXPECT_EQ(rows("SELECT id, name, note FROM people ORDER BY id"),
                  QStringList({"1|plain|x", "2|it's|back\\slash\\", "3|a,b;c|'); DROP TABLE people; --",
                               "4|{fn UCASE('x')} ? $1 :n|tab\there", "5|é€ 漢|" + multi, "6|<null>|none"}));
    }
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Fixture, RefusedRecordsAreLoggedWithTheirLinesAndTheRunGoesOn) {
    open("imp_errors", "CREATE TABLE t (id int, name text)");
    const QString file = write("t.txt",
                               "'1','one'\n"               // 1
                               "'2','tw''o'\n"             // 2 a doubled quote is one quote
                               "'3'\n"                     // 3 short line: refused, not joined to line 4
                               "'x','four'\n"              // 4 refused by the server
                               "'5','fi\xff\xfe" "ve'\n"   // 5 not UTF-8
                               "\n"                        // 6 empty
                               "'7','se\n"                 // 7-8 one record over two lines
                               "ven'\n"
                               "'9','nine'\n"
                               "'10','ten'\n"
                               "'11','unterminated\n");    // 11 the file ends inside the record
    choose(file, "t", {"id", "name"});
    w->cmdImport_Click();
    // Refused records open no box of their own; the single message is the summary at the end.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, "Data import complete. 5 records were imported from " + file +
                                              "\r\n5 Errors occured and were logged to " + basGlobal::gLogFile);
    EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
    // Pending deletions are run first, so that a window about to close could not still look open
    // in the next check.
    settle();
    EXPECT_FALSE(w.isNull()) << "the window stays open for a corrected retry";
    EXPECT_EQ(rows("SELECT id, name FROM t ORDER BY id"), QStringList({"1|one", "2|tw'o", "7|se\nven", "9|nine", "10|ten"}));

    const QString text = log();
    const QStringList b = blocks(text);
    // This stops the test before the indexed reads below if a block is missing.
    ASSERT_EQ(b.size(), 5) << text.toStdString();
    EXPECT_EQ(b[0], "3 3 Too few quote characters found.");
    EXPECT_TRUE(b[1].startsWith("3 4 ")) << b[1].toStdString();
    EXPECT_TRUE(b[1].contains("invalid input syntax for type integer")) << b[1].toStdString();
    EXPECT_TRUE(b[2].startsWith("3 5 5 - The record holds bytes that are not UTF-8 text")) << b[2].toStdString();
    EXPECT_EQ(b[3], "3 6 Too few quote characters found.");
    // The open quote keeps asking for another line until the file has none left, so the block
    // names the line where the record began.
    EXPECT_EQ(b[4], "6 11 62 - Input past end of file");
    // Two quoted columns need four quote characters and '3' holds two, which are the numbers
    // logged.
    EXPECT_TRUE(text.contains("Tuple:    3\r\nLine:     3\r\nError:    Too few quote characters found.\r\n"
                              "Expected: 4\r\nFound:    2\r\n\r\nData:     '3'\r\n\r\n"));
    EXPECT_TRUE(text.contains("Data:     '11','unterminated\r\n\r\n"));
}

TEST_F(Fixture, ALogFileThatCannotBeWrittenStopsTheRunAndSaysSo) {
    open("imp_nolog", "CREATE TABLE t (id int)");
    // The folder does not exist, so the log file cannot be created when the first refusal needs
    // it.
    basGlobal::gLogFile = dir.filePath("no such folder/corvane.log");
    // The third record has four quotes where one column allows two, so it is the first one that
    // must be logged.
    const QString file = write("t.txt", "'1'\n'2'\n'3','extra'\n'4'\n");
    choose(file, "t", {"id"});
    w->cmdImport_Click();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, "Data import stopped. 2 records were imported from " + file +
                                              "\r\n1 Errors occured and could not be logged to " + basGlobal::gLogFile);
    // The two records before the failed log entry stay in the table, and the good record 4 after
    // it is not imported.
    EXPECT_EQ(rows("SELECT id FROM t ORDER BY id"), QStringList({"1", "2"}));
}

TEST_F(Fixture, ARefusedRecordInABatchCostsOnlyItself) {
    open("imp_batch", "CREATE TABLE n (id int UNIQUE, label text)");
    QByteArray data;
    for (int i = 1; i <= 600; ++i) {
        // Each of the two repeats clashes with the id 7 that came in earlier, so the UNIQUE
        // constraint refuses both and 598 of 600 remain.
        const QByteArray id = (i == 250 || i == 251) ? QByteArray("7") : QByteArray::number(i);  // 250 and 251 repeat 7
        data += "'" + id + "','row " + QByteArray::number(i) + "'\r\n";
    }
    choose(write("n.txt", data), "n", {"id", "label"});
    // Logging puts the executed statements into the log file, which the last checks read. It is
    // switched off before the first ASSERT, so an early end of the test cannot leave it on.
    basGlobal::gLogging = true;
    w->cmdImport_Click();
    basGlobal::gLogging = false;
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.startsWith("Data import complete. 598 records were imported"));
    // An equal count and distinct count show that no good record was inserted twice when its batch
    // failed. The sum is 180300 less 250 and 251, so 179799.
    EXPECT_EQ(rows("SELECT count(*), count(DISTINCT id), min(label), sum(id) FROM n"),
              QStringList({"598|598|row 1|" + QString::number(600 * 601 / 2 - 250 - 251)}));
    const QStringList b = blocks(log());
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(b[0].startsWith("250 250 ")) << b[0].toStdString();
    EXPECT_TRUE(b[1].startsWith("250 251 ")) << b[1].toStdString();
    // far fewer statements than records; the view names a batch's lines, the file has it whole
    const QStringList inserts = testenv::executed().filter(QRegularExpression("^INSERT INTO \"n\""));
    EXPECT_LT(inserts.size(), 40);
    // The text breaks off after the first array element, the point where view and file part ways.
    // The view closes the array there and adds the record count and line range; the file goes on
    // with "302" and "303".
    const QString head = "INSERT INTO \"n\" (\"id\", \"label\") SELECT u.c0, u.c1 FROM ROWS FROM (pg_catalog.unnest('{\"301\"";
    EXPECT_TRUE(inserts.contains(head + "}'::\"pg_catalog\".\"int4\"[]), pg_catalog.unnest('{\"row 301\"}'::\"pg_catalog\".\"text\"[])) "
                                        "AS u(c0, c1) [300 records from lines 301 to 600]"))
        << inserts.join("\n").toStdString();
    EXPECT_TRUE(log().contains("\tExecuting: " + head + ",\"302\",\"303\""));
    EXPECT_TRUE(log().contains(",\"row 599\",\"row 600\"}'::\"pg_catalog\".\"text\"[])) AS u(c0, c1)\r\n"));
}

TEST_F(Fixture, UnquotedFilesKeepDefaultsAndRefuseFieldsWithoutAColumn) {
    open("imp_plain", "CREATE TABLE p (a int, b text DEFAULT 'dflt', c int)");
    w->optQuote[0]->setChecked(true);
    // what follows the trailing delimiter has no column and is dropped: 4,5,6 gives 4 and 5
    choose(write("p2.txt", "1,2,\r\n4,5,6\r\n7,8,9,\r\n10,\r\n"), "p", {"a", "c"});
    w->cmdImport_Click();
    // The third line has three delimiters and the fourth has one where two columns with a trailing
    // delimiter need two, so just the first two lines come in.
    EXPECT_EQ(rows("SELECT a, c FROM p ORDER BY a"), QStringList({"1|2", "4|5"}));
    const QStringList b = blocks(log());
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0], "3 3 Too many delimiter characters found.");
    EXPECT_EQ(b[1], "3 4 Too few delimiter characters found.");

    s->db.psql("DELETE FROM p");
    // Without the old log file the block check at the end sees the second run alone.
    QFile::remove(basGlobal::gLogFile);
    answers.messages.clear();
    // The window stayed open because of the two refusals, so it is taken back to its first page
    // before the new choice.
    w->cmdPrevious_Click();
    choose(write("p3.txt", "1,,3\n\n4,x,5"), "p", {"a", "b", "c"});
    // Without a trailing delimiter three columns need two delimiters. The blank second line has
    // none and is refused, while "1,,3" is complete and leaves b to its default.
    w->chkTrailing->setChecked(false);
    w->cmdImport_Click();
    EXPECT_EQ(rows("SELECT a, b, c FROM p ORDER BY a"), QStringList({"1|dflt|3", "4|x|5"}));
    EXPECT_EQ(blocks(log()), QStringList({"2 2 Too few delimiter characters found."}));
}

TEST_F(Fixture, EncodingsAndValueMarks) {
    open("imp_enc", "CREATE TABLE e (id int, name text)");
    w->cboEncoding->setCurrentIndex(w->cboEncoding->findText("windows-1252"));
    ASSERT_GE(w->cboEncoding->currentIndex(), 0);
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xfd escape.
    const QString cp = write("cp.txt", "'1','caf\xe9 a\xfd" "b'\r\n");
    w->txtFile->setText(cp);
    w->cboEncoding_Click();
    // The sample shows the decoded file before any replacement: byte FD is still the letter ý
    // here, and becomes a bar only in the import below.
    EXPECT_EQ(w->txtSample->toPlainText(), QString::fromUtf8("'1','café aýb'\n"));
    choose(cp, "e", {"id", "name"});
    w->optPick[1]->setChecked(true);
    w->txtPickChar->setText("|");
    w->cmdImport_Click();
    EXPECT_EQ(rows("SELECT name FROM e"), QStringList({QString::fromUtf8("café a|b")}));

    // In UTF-8 the value mark byte is no character: converted when asked, refused when not.
    s->db.psql("DELETE FROM e");
    w = new frmImport;
    forms::Load(w);
    // The file starts with the UTF-8 byte order mark, which must not count as text before the
    // first quote. The lone byte FD is the value mark; the pair C3 BD is a real ý and must survive
    // the replacement.
    const QString u8 = write("u8.txt", "\xef\xbb\xbf'2','x\xfdy \xc3\xbd'\n");
    choose(u8, "e", {"id", "name"});
    w->optPick[2]->setChecked(true);
    // 59 is the code of the semicolon, which takes the place of the mark in the row below.
    w->txtPickAscii->setText("59");
    w->cmdImport_Click();
    EXPECT_EQ(rows("SELECT id, name FROM e"), QStringList({QString::fromUtf8("2|x;y ý")}));
    s->db.psql("DELETE FROM e");
    w = new frmImport;
    forms::Load(w);
    choose(u8, "e", {"id", "name"});
    w->cmdImport_Click();
    EXPECT_TRUE(rows("SELECT id FROM e").isEmpty());
    // The log was not cleared between the runs, so one block in total also shows that the two
    // converting runs logged nothing.
    EXPECT_EQ(blocks(log()).size(), 1);
}

TEST_F(Fixture, AStoppedRunKeepsWhatItImportedAndSaysHowMany) {
    open("imp_stop", "CREATE TABLE big (id int, label text)");
    QByteArray data;
    for (int i = 1; i <= 100000; ++i) data += "'" + QByteArray::number(i) + "','label " + QByteArray::number(i) + "'\n";
    const QString file = write("big.txt", data);
    choose(file, "big", {"id", "label"});
    // The stop is asked for from inside the running import, by way of its progress signal. Using
    // the window as context ends the connection together with the window.
    QObject::connect(w, &frmImport::importProgress, w, [this](qint64 imported, qint64) {
        if (imported >= 1000) w->cmdStop_Click();
    });
    w->cmdImport_Click();
    ASSERT_EQ(answers.messages.size(), 1u);
    const QString prompt = answers.messages[0].prompt;
    // The pattern ends right after the file name, so a summary with a line about errors would not
    // fit the expected path.
    const QRegularExpression said("^Data import stopped\\. (\\d+) records were imported from (.*)$");
    const auto m = said.match(prompt);
    ASSERT_TRUE(m.hasMatch()) << prompt.toStdString();
    EXPECT_EQ(m.captured(2), file);
    const int n = m.captured(1).toInt();
    // The stop need not take effect at the very record that asked for it, so the test accepts a
    // range and takes the exact number from the message.
    EXPECT_GE(n, 1000);
    EXPECT_LT(n, 100000);
    // Count, lowest and highest id must agree with the number announced: the table holds the first
    // n records and nothing past them.
    EXPECT_EQ(rows("SELECT count(*), min(id), max(id) FROM big"),
              QStringList({QString::number(n) + "|1|" + QString::number(n)}));
    settle();
    EXPECT_FALSE(w.isNull());
    EXPECT_FALSE(w->isImporting());
}

TEST_F(Fixture, SettingsAreCheckedBeforeAnythingIsRead) {
    open("imp_checks", "CREATE TABLE c (a text)");
    const QString file = write("c.txt", "'x'\n");
    struct Case {
        std::function<void()> set;
        QString warning;
    };
    // The functions hold w by reference and so act on the window made for their own case, not on
    // the one open when the table was built. The code 256 is the first that does not fit in one
    // byte.
    const Case cases[] = {
        {[&] { w->txtFile->clear(); }, "You must select a file to export to!"},
        {[&] { w->txtFile->setText(dir.filePath("missing.txt")); }, "The specified file could not be read."},
        {[&] { w->lstOColumns->clear(); }, "You must select at least one column to import to!"},
        {[&] { w->txtQuoteChar->clear(); }, "You must enter a quoting character!"},
        {[&] { w->optQuote[2]->setChecked(true); w->txtQuoteAscii->setText("abc"); }, "You must enter a quoting character value!"},
        {[&] { w->optQuote[2]->setChecked(true); w->txtQuoteAscii->setText("256"); }, "You must enter a quoting character value!"},
        {[&] { w->optPick[1]->setChecked(true); }, "You must enter a replacement Pick Value Mark character!"},
        {[&] { w->optPick[2]->setChecked(true); w->txtPickAscii->clear(); }, "You must enter a replacement Pick Value Mark character value!"},
        {[&] { w->txtDelimChar->clear(); }, "You must enter a delimiting character!"},
        {[&] { w->optDelimiter[1]->setChecked(true); w->txtDelimAscii->setText("999"); }, "You must enter a delimiting character value!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        // A warning leaves the window open, so it is unloaded before the next case starts with
        // fresh settings.
        if (w) forms::Unload(w);
        w = new frmImport;
        forms::Load(w);
        choose(file, "c", {"a"});
        // One setting is spoiled after a complete, valid choice, so the warning can come from that
        // setting alone.
        c.set();
        answers.messages.clear();
        w->cmdImport_Click();
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].prompt, c.warning);
        EXPECT_EQ(answers.messages[0].title, "Error");
        EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
    }
    // After ten refused attempts both table and log are still empty, so none of them got as far as
    // importing a record.
    EXPECT_TRUE(rows("SELECT a FROM c").isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Fixture, WizardPagesColumnsAndOrder) {
    open("imp_wizard", "CREATE TABLE w1 (a int, b int, c int); CREATE TABLE w2 (z int);"
                       "CREATE TABLE \"pg_hidden\" (x int); CREATE TABLE \"we\"\"ird 'name\" (\"co\"\"l\" text);"
                       "CREATE TABLE pgbench_like (x int); CREATE TABLE corvane_x (x int)");
    QStringList tables;
    for (int i = 0; i < w->cboTables->count(); ++i) tables << w->cboTables->itemText(i);
    // The system prefixes count with their underscore: pg_hidden and corvane_x are left out, while
    // pgbench_like stays because no underscore follows its pg.
    EXPECT_EQ(tables, QStringList({"pgbench_like", "w1", "w2", "we\"ird 'name"}));
    EXPECT_EQ(w->cboTables->currentIndex(), -1);
    EXPECT_FALSE(w->cmdImport->isEnabled());
    EXPECT_FALSE(w->cmdPrevious->isEnabled());

    w->tabWizard->setCurrentIndex(1);  // a tab click alone is put back
    EXPECT_EQ(w->tabWizard->currentIndex(), 0);

    w->cboTables->setCurrentIndex(w->cboTables->findText("w1"));
    // The handler is called directly after the choice, so the column list belongs to w1 before its
    // items are used.
    w->cboTables_Click();
    w->cmdSelect_Click();
    // The second column, b, is unchecked, which leaves a and c for the order list on the next
    // page.
    w->lstColumns->item(1)->setCheckState(Qt::Unchecked);
    w->cmdNext_Click();
    EXPECT_EQ(w->tabWizard->currentIndex(), 1);
    EXPECT_TRUE(w->cmdImport->isEnabled());
    EXPECT_FALSE(w->cmdNext->isEnabled());
    ASSERT_EQ(w->lstOColumns->count(), 2);

    // Four clicks give three warnings: moving up with no row chosen, moving up from the top, and
    // the second move down. The first move down succeeds and the selection follows a, so the next
    // click finds it at the bottom.
    w->lstOColumns->setCurrentRow(-1);
    w->cmdUp_Click();
    w->lstOColumns->setCurrentRow(0);
    w->cmdUp_Click();
    w->cmdDown_Click();
    w->cmdDown_Click();
    EXPECT_EQ(answers.prompts(), QStringList({"You must select a column to move!", "This column is already at the top!",
                                              "This column is already at the bottom!"}));
    EXPECT_EQ(w->lstOColumns->item(0)->text(), "c");
    EXPECT_EQ(w->lstOColumns->item(1)->text(), "a");

    // The tab guard works from the second page as well; the Previous button is what leads back.
    w->tabWizard->setCurrentIndex(0);
    EXPECT_EQ(w->tabWizard->currentIndex(), 1);
    w->cmdPrevious_Click();
    EXPECT_EQ(w->tabWizard->currentIndex(), 0);
    EXPECT_FALSE(w->cmdImport->isEnabled());

    // A table whose names hold quotes of both kinds takes its records like any other.
    answers.messages.clear();
    choose(write("q.txt", "'v1'\n"), "we\"ird 'name", {"co\"l"});
    w->cmdImport_Click();
    EXPECT_EQ(rows("SELECT \"co\"\"l\" FROM \"we\"\"ird 'name\""), QStringList({"v1"}));
}
