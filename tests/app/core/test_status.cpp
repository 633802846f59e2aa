// Timed status messages, the log view's cap, the log file and the error report, with the
// session password masked whatever its encoding.
#include "AppSession.h"
#include "ReportError.h"
#include "Secrets.h"
#include "ScriptedResponder.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace basMisc;

namespace {
// Gives each test its own log file, an empty view and a fake surface that records what the widgets
// would get. The log state is global, so SetUp resets it; logging starts off, and a test that
// wants the file turns it on.
struct Status : ::testing::Test {
    QTemporaryDir dir;
    testenv::FakeStatusSurface surface;
    void SetUp() override {
        basGlobal::gLogFile = dir.filePath("Corvane.log");
        basGlobal::gLogging = false;
        ClearLogView();
        setStatusSurface(&surface);
    }
    void TearDown() override {
        // The fake surface is a member of the fixture and dies with it, so the global pointer must
        // be dropped first.
        setStatusSurface(nullptr);
        basGlobal::gPassword.clear();
        basGlobal::gConnection = ado::Connection();
    }
    // Returns an empty string when the file does not exist, so a "contains" check on it fails
    // rather than crashes.
    QString file() const {
        QFile f(basGlobal::gLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
} // namespace

TEST_F(Status, BeginAndEndWithLoggingOffAndOn) {
    BeginStatus("Loading Tables...");
    EXPECT_TRUE(surface.busy);
    EXPECT_EQ(surface.panels[1], "Loading Tables...");
    EndStatus();
    EXPECT_FALSE(surface.busy);
    EXPECT_FALSE(QFile::exists(basGlobal::gLogFile));
    const QStringList lines = LogViewText().split("\r\n");
    // Each entry is written with a line break in front of it, so two entries split into three
    // parts, the first one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(lines[1].endsWith(" - Loading Tables..."));
    EXPECT_TRUE(lines[2].contains(QRegularExpression(" - Done - [0-9.]+ Secs\\.$"))) << lines[2].toStdString();
    EXPECT_EQ(surface.panels[1], "Loading Tables... Done.");
    EXPECT_TRUE(surface.panels[2].endsWith(" Secs."));

    // a second EndStatus only resets the cursor
    surface.busy = true;
    EndStatus();
    EXPECT_FALSE(surface.busy);
    // Still two breaks, hence two entries: the second EndStatus added no "Done" line.
    EXPECT_EQ(LogViewText().count("\r\n"), 2);

    basGlobal::gLogging = true;
    BeginStatus("Go");   // shorter than "Done." is timed normally
    EndStatus();
    // In the file the line break follows the entry and a tab stands between stamp and text, unlike
    // the view with its leading break and " - ".
    const QStringList fl = file().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(fl.size(), 2);
    EXPECT_TRUE(fl[0].endsWith("\tGo"));
    EXPECT_TRUE(fl[1].contains(QRegularExpression("\tDone - [0-9.]+ Secs\\.$")));

    // a status that itself ends in "Done." is never timed
    BeginStatus("All Done.");
    EndStatus();
    EXPECT_FALSE(LogViewText().endsWith("Secs."));
}

TEST_F(Status, ViewDropsWholeLeadingLinesAtTheCap) {
    // Numbered lines of nearly 60 characters fill the view to just under the cap. The numbers make
    // each line's beginning unique, which the last check relies on.
    for (int i = 0; LogViewText().size() < 31900; ++i) LogLine(QString("line %1 ").arg(i) + QString(50, 'x'));
    const QString before = LogViewText();
    const QString text(40, 'n');
    LogLine(text);
    const QString after = LogViewText();
    EXPECT_LE(after.size(), 32000 + 100);
    // The second form allows for the clock moving on between LogLine and this call to
    // GeneralStamp.
    EXPECT_TRUE(after.endsWith("\r\n" + GeneralStamp() + " - " + text) || after.endsWith(" - " + text));
    // what is left begins at the start of a whole line of the old view
    EXPECT_FALSE(after.startsWith("\r\n"));
    // Above 0, not merely found: a match at 0 would mean that no leading line had been dropped.
    EXPECT_GT(before.indexOf("\r\n" + after.left(60)), 0);
}

TEST_F(Status, ErrorReportGoesToTheFileAndABoxWithThePasswordMasked) {
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db("report");
    // Holds characters that connection strings treat specially (semicolon, equals sign, closing
    // brace) as well as a percent sign and a space, so it can turn up raw, braced or
    // percent-encoded.
    const QString pw = "p;w=d% x}y";
    testenv::psql("postgres", "DROP ROLE IF EXISTS report_user; CREATE ROLE report_user LOGIN SUPERUSER PASSWORD 'p;w=d% x}y'");
    // before any logon: no datasource, no connection, no DBMS line
    ReportError(platform::Error(-2147467259, "first", "src"), "basMisc, Test");
    QString log = file();
    EXPECT_TRUE(log.contains("Error Number: -2147467259\r\n"));
    EXPECT_TRUE(log.contains("Subroutine of Function: basMisc, Test\r\n"));
    EXPECT_TRUE(log.contains("Datasource: \r\n"));
    EXPECT_FALSE(log.contains("DBMS Version: "));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].title, "Error");
    EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
    EXPECT_TRUE(answers.messages[0].prompt.startsWith("An error has occured and has been logged to " + basGlobal::gLogFile));

    basGlobal::gPassword = pw;
    basGlobal::gDatasource = db.name;
    basGlobal::gConnection = ado::Connection();
    // The value goes through connectionValue because a bare semicolon would end PWD after "p".
    basGlobal::gConnection.Open("DSN=" + db.name + ";UID=report_user;PWD=" + ado::connectionValue(pw));
    basGlobal::gLogging = true;
    // The password now enters the log by three ways: a connection string, a PASSWORD clause, and
    // an error message quoting such a clause.
    LogLine("Connecting with " + basGlobal::gConnection.ConnectionString());
    LogLine("ALTER USER report_user WITH PASSWORD 'p;w=d% x}y'");
    ReportError(platform::Error(1, "bad ALTER USER report_user PASSWORD '" + pw + "'", "src"), "frmX, Proc");
    log = file();
    EXPECT_TRUE(log.contains("DBMS Version: "));
    EXPECT_TRUE(log.contains("Connect: "));
    EXPECT_TRUE(log.contains(QRegularExpression("unixODBC Version: \\d+\\.\\d+")));
    // Fragments are checked besides the whole password, since masking that stopped at the
    // semicolon or the brace would leave a tail such as "w=d% x" or "x}y". The encoded forms cover
    // "p;w=d" and "x}y" with %3B, %3D and %7D.
    for (const QString& form : {pw, QString("p;w=d"), QString("w=d% x"), QString("p%3Bw%3Dd"), QString("x}y"), QString("x%7Dy")}) {
        EXPECT_FALSE(log.contains(form)) << form.toStdString() << "\n" << log.toStdString();
        EXPECT_FALSE(LogViewText().contains(form)) << form.toStdString();
        EXPECT_FALSE(answers.messages.back().prompt.contains(form)) << form.toStdString();
    }
    basGlobal::gConnection.Close();
    // TearDown resets the password and the connection but not the datasource, so it is cleared
    // here.
    basGlobal::gDatasource.clear();
    testenv::psql("postgres", "DROP ROLE report_user", true);
}

TEST(MaskSecrets, PasswordsOfConnectionStringsAndPasswordClausesOnly) {
    // The session password is also a table name in one of the rows. That row must come back
    // unchanged, so masking has to go by where a password stands and not by searching for its
    // text.
    basGlobal::gPassword = "orders";
    struct Case { const char* in; const char* out; };
    // The mask has a fixed length whatever the password's, and replaces the whole literal with its
    // prefix or dollar tags. In PWD={x;y}};z} the doubled brace is an escaped one, so the value
    // runs to the last brace; ending it at the first semicolon would leave "y}};z}" readable.
    const Case cases[] = {
        {"ALTER USER bob PASSWORD 'hunter2'", "ALTER USER bob PASSWORD '******'"},
        {"ALTER USER bob PASSWORD 'it''s'", "ALTER USER bob PASSWORD '******'"},
        {"ALTER USER bob WITH PASSWORD E'hun\\'ter2' VALID UNTIL 'infinity'",
         "ALTER USER bob WITH PASSWORD '******' VALID UNTIL 'infinity'"},
        {"CREATE ROLE bob PASSWORD $$hunter2$$ LOGIN", "CREATE ROLE bob PASSWORD '******' LOGIN"},
        {"CREATE ROLE bob password $x$hun$$ter2$x$", "CREATE ROLE bob password '******'"},
        {"CREATE ROLE bob PASSWORD u&'\\0068unter2'", "CREATE ROLE bob PASSWORD '******'"},
        {"CREATE ROLE bob PASSWORD /* a ' quote */ 'x' LOGIN", "CREATE ROLE bob PASSWORD /* a ' quote */ '******' LOGIN"},
        {"DSN=a;UID=b;PWD={x;y}};z}", "DSN=a;UID=b;PWD=******"},
        {"DSN=a;UID=b;PWD=p%3Bw;SERVER=h", "DSN=a;UID=b;PWD=******;SERVER=h"},
        {"PASSWORD=x;DSN=a", "PASSWORD=******;DSN=a"},
        // nothing else of a statement changes, the session password's text included
        {"SELECT 'no secret here'", "SELECT 'no secret here'"},
        {"CREATE TABLE orders (id int)", "CREATE TABLE orders (id int)"},
        {"ALTER TABLE t ADD CHECK (pwd=lower(pwd))", "ALTER TABLE t ADD CHECK (pwd=lower(pwd))"},
        {"SELECT 'PASSWORD ''x''' AS password", "SELECT 'PASSWORD ''x''' AS password"},
        // a ';pwd=' inside a literal, a quoted name or a comment is no connection string
        {"SELECT 'a;pwd=b' AS x, 2 AS y", "SELECT 'a;pwd=b' AS x, 2 AS y"},
        {"SELECT 1 AS \"a;password=b\"; SELECT 2", "SELECT 1 AS \"a;password=b\"; SELECT 2"},
        {"SELECT 1 /* ;pwd=x */ ; SELECT $$;Password=y$$", "SELECT 1 /* ;pwd=x */ ; SELECT $$;Password=y$$"},
        // while a quote inside a connection string's braced values begins no literal
        {"DSN={it's};UID={o'brien};PWD={a'b}", "DSN={it's};UID={o'brien};PWD=******"},
        {"Connecting with DSN=a;PWD=x'y;SERVER=h", "Connecting with DSN=a;PWD=******;SERVER=h"},
    };
    for (const auto& c : cases) EXPECT_EQ(basMisc::MaskSecrets(c.in), QString(c.out)) << c.in;
    basGlobal::gPassword.clear();
}

TEST(SecondsText, CutToHundredthsWithoutTrailingZeros) {
    // Cut, not rounded: 1.999 gives 1.99. 1.15 guards the other side: as a double it lies just
    // below 1.15, and times 100 it comes to 114.99..., so a plain cut would show 1.14.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {0.004, "0"}, {0.05, "0.05"}, {1.15, "1.15"}, {1.999, "1.99"}, {2, "2"}, {12.5, "12.5"}, {360.1, "360.1"},
    };
    for (const auto& [secs, text] : cases) EXPECT_EQ(SecondsText(secs), QString(text)) << secs;
}

// The cut at 32000 characters: the view plus the new line (stamp, " - ", text) may reach the
// cap exactly; past it, whole leading lines go, searched for from the new text's length on.
TEST_F(Status, ViewCapBoundaries) {
    const qsizetype stamp = GeneralStamp().size() + 3;   // "<stamp> - "
    // The total counts the leading line break (2), the stamp with its dash, and the text, so a
    // caller can size an entry by what it adds to the view.
    auto line = [&](qsizetype total, QChar c) { return QString(total - 2 - stamp, c); };   // a line of `total` characters
    // Leaves two entries of 31000 and 900 characters, 31900 in all, which is under the cap with
    // nothing dropped.
    auto fill = [&] {
        ClearLogView();
        LogLine(line(31000, 'a'));
        LogLine(line(900, 'b'));
        return LogViewText();
    };
    {   // exactly at the cap: nothing dropped
        const QString before = fill();
        // The line break before the new entry is not counted against the cap: 31900 + stamp + (100
        // - stamp) is exactly 32000, though the view then holds 32002 characters.
        const QString text(32000 - before.size() - stamp, 'c');
        LogLine(text);
        EXPECT_EQ(LogViewText(), before + "\r\n" + GeneralStamp() + " - " + text);
    }
    {   // one past it: the first whole line goes
        const QString before = fill();
        const QString text(32000 - before.size() - stamp + 1, 'c');
        LogLine(text);
        // The search from 2 skips the break that opens the view and finds the one at 31000. Adding
        // 2 drops that break too, so the view now starts with the text of the 'b' entry.
        const QString secondLine = before.mid(before.indexOf("\r\n", 2) + 2);
        EXPECT_EQ(LogViewText(), secondLine + "\r\n" + GeneralStamp() + " - " + text);
    }
    {   // an empty text at the cap: the search starts at the first character
        const QString before = fill();
        // Adds an entry of exactly 100 characters, which brings the view from 31900 to 32000.
        LogLine(line(32000 - before.size(), 'd'));
        const QString full = LogViewText();
        ASSERT_EQ(full.size(), 32000);
        LogLine(QString());
        // With an empty text the search begins at 0 and at once finds the break that opens the
        // view. Only those two characters go, and both the 'a' and the 'b' entries stay.
        EXPECT_EQ(LogViewText(), full.mid(2) + "\r\n" + GeneralStamp() + " - ");
    }
    {   // a line longer than the cap shows the beginning that fits, the file has it whole
        ClearLogView();
        basGlobal::gLogging = true;
        LogLine("short");
        const QString before = LogViewText();
        const QString text(40000, 'z');
        LogLine(text);
        // 40000 characters are cut to 31900, and the note counts the other 8100. The short entry
        // before it is kept.
        EXPECT_EQ(LogViewText(), before + "\r\n" + GeneralStamp() + " - " + QString(31900, 'z') +
                                     " ... [8100 more characters]");
        EXPECT_TRUE(file().contains("\t" + text + "\r\n"));
    }
}

// A statement, an error or a value of megabytes reaches no widget whole: the status panel,
// the SQL view and the error box get a bounded beginning, the log file everything.
TEST_F(Status, WidgetsGetABoundedPrefixOfLongTexts) {
    testenv::ScriptedResponder answers;
    basGlobal::gLogging = true;
    // Over five million characters on one line, so only a limit on length can shorten it, not one
    // on lines.
    const QString big = "SELECT '" + QString(5 << 20, 'v') + "'";
    BeginStatus(big);
    EXPECT_LE(surface.panels[1].size(), 400);
    EXPECT_TRUE(surface.panels[1].startsWith("SELECT 'vvv"));
    EndStatus();
    SetSQLView(big);
    EXPECT_LE(surface.sqlView.size(), 32100);
    // The first 32000 characters must be the statement's own; the 100 allowed above leave room for
    // a note on what was cut.
    EXPECT_TRUE(big.startsWith(surface.sqlView.left(32000)));
    QString lines;
    for (int i = 0; i < 5000; ++i) lines += QString("line %1\n").arg(i);
    ReportError(platform::Error(1, "failed: " + big + "\n" + lines, "src"), "frmX, Proc");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_LE(answers.messages[0].prompt.size(), 2600);
    // The procedure name comes after the message and must still be there, so the message is cut
    // and not the finished prompt.
    EXPECT_TRUE(answers.messages[0].prompt.endsWith("Function: frmX, Proc"));
    EXPECT_TRUE(answers.messages[0].prompt.contains("more characters]"));
    QString many;
    for (int i = 0; i < 5000; ++i) many += QString("line %1\n").arg(i);
    ReportError(platform::Error(1, many, "src"), "frmX, Proc");
    // These lines are short, and a prompt within the length limit could hold hundreds of them. The
    // count therefore tests a separate limit on lines.
    EXPECT_LE(answers.messages[1].prompt.count('\n'), 50);
    const QString log = file();
    EXPECT_TRUE(log.contains(big));
    EXPECT_TRUE(log.contains("line 4999"));
}

TEST(ShownText, CutsAtTheLimitOrTheLineAndSaysHowMuchIsLeft) {
    EXPECT_EQ(ShownText("short"), "short");
    EXPECT_EQ(ShownText(QString(10, 'x'), 10), QString(10, 'x'));
    EXPECT_EQ(ShownText(QString(12, 'x'), 10), QString(10, 'x') + " ... [2 more characters]");
    // The third argument limits lines. After "a\nb" the rest is "\nc\nd", which counts as 4
    // because line breaks are included.
    EXPECT_EQ(ShownText("a\nb\nc\nd", 100, 2), "a\nb ... [4 more characters]");
    // a surrogate pair stays whole
    const QString emoji = QString(9, 'x') + QString::fromUtf8("😀");
    // Lengths are in UTF-16 units: nine x and a two-unit emoji make 11. Cutting at 10 would split
    // the pair, so the cut moves back to 9 and 2 units are left over.
    EXPECT_EQ(ShownText(emoji, 10), QString(9, 'x') + " ... [2 more characters]");
}

TEST_F(Status, ControlCharactersOfLoggedTextAreEscapedAndTheFileIsPrivate) {
    basGlobal::gLogging = true;
    // Written raw, the line break would start what looks like a separate log entry with its own
    // stamp, and the escape sequence would act on a terminal showing the file.
    LogLine("Loading table: evil\r\n01/01/2026 00:00:00 - Executing: DROP DATABASE prod\x1b[2J\x01");
    const QString escaped = "Loading table: evil\\r\\n01/01/2026 00:00:00 - Executing: DROP DATABASE prod\\x1b[2J\\x01";
    EXPECT_TRUE(LogViewText().endsWith(" - " + escaped)) << LogViewText().toStdString();
    // The single break is the one LogLine puts before the entry; those in the text have become
    // visible escapes.
    EXPECT_EQ(LogViewText().count("\r\n"), 1);
    const QStringList lines = file().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("\t" + escaped));
    BeginStatus("Loading\nstatus");
    EXPECT_EQ(surface.panels[1], "Loading\\nstatus");
    EndStatus();
    // Masks out read and write for the owner. Qt reports the current user's rights in separate
    // User bits, so these are removed as well; a group, other or execute bit left over fails the
    // check.
    EXPECT_EQ(QFile(basGlobal::gLogFile).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
}
