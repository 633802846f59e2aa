// The report catalogue file: records read as the format says, rewrites that keep the previous file as the backup byte for byte, and no report lost by a rewrite.
#include "ReportsFixture.h"
#include "frmReportAdd.h"
#include "frmReportManager.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTreeWidget>
#include <iostream>

using namespace reportstest;
using basReports::ReadStatus;

namespace {

// Checks the catalogue at two levels: the parse and build functions on bytes held in memory, and
// the manager and add-report windows on real files in the fixture's folder. A window test writes
// Reports.dat or Reports.bak first, because the manager reads them as it loads, then runs a
// command and compares both files byte for byte. In between, the reports live in gReports, whose
// slot 0 holds no report, so its size is one more than the number of reports; a parse result has
// no such slot. Answers go into the responder before the command that asks for them. The kill test
// runs the rewrites in a separate process instead.
const QStringList kFirst{"Sizes", "Schema", "/srv/reports/sizes.cvr", "SELECT 1\r\nFROM x", "Ann", "Line one\r\nline two", "1", "0", "0"};
// The counterpart of the first record: its three flags are the opposite ones, author and
// description are empty, and the é takes a single byte (0xE9) in the file. Empty fields still keep
// their separators, so the count stays at nine.
const QStringList kSecond{"Caf\u00E9 Users", "Security", "/srv/reports/users.cvr", "SELECT 2", "", "", "0", "1", "1"};

TEST(CatalogueFormat, ReadsRecordsAsTheFormatSays) {
    const QString folder = QStringLiteral("/data/Reports");
    // The shortest record with its first four fields filled: seven one-character fields, two empty
    // ones, eight separators and the terminator make 7 + 8 + 1 = 16 bytes. One byte less is the
    // "15 characters" case below, which is reported as corrupt or missing, while no bytes at all
    // is a valid catalogue without reports.
    const QByteArray sixteen = record({"N", "C", "F", "S", "", "", "1", "0", "0"});
    ASSERT_EQ(sixteen.size(), 16);
    // Two kinds of damage are told apart. Text after the last 0xFE is dropped and the reading
    // still counts as Complete, so two records with the final terminator cut off give one report.
    // A terminated record with any field count but nine stops the reading as Corrupt: what came
    // before it is kept, and the good record after the eight-field one is not reached.
    const struct {
        QByteArray bytes;
        ReadStatus status;
        int reports;
        const char* what;
    } cases[] = {
        {sixteen.left(15), ReadStatus::CorruptOrMissing, 0, "15 characters"},
        {sixteen, ReadStatus::Complete, 1, "one record of 16 characters"},
        {QByteArray(), ReadStatus::Complete, 0, "the empty catalogue"},
        {record(kFirst) + record(kSecond).chopped(1), ReadStatus::Complete, 1, "a last record without its terminator"},
        {QByteArray("no terminator in here at all"), ReadStatus::Complete, 0, "16 or more characters, no 0xFE"},
        {record(kFirst) + record(kFirst.mid(0, 8)) + record(kSecond), ReadStatus::Corrupt, 1, "eight fields"},
        {record(kFirst) + record(kFirst + QStringList{"x"}), ReadStatus::Corrupt, 1, "ten fields"},
    };
    for (const auto& c : cases) {
        const auto parsed = basReports::ParseCatalogue(c.bytes, folder);
        EXPECT_EQ(parsed.status, c.status) << c.what;
        EXPECT_EQ(int(parsed.reports.size()), c.reports) << c.what;
    }

    // Line breaks inside a field are plain data, since the separators are 0xFD and 0xFE; the CR LF
    // pairs in the SQL and the description must come through unchanged.
    const auto two = basReports::ParseCatalogue(record(kFirst) + record(kSecond), folder).reports;
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Name, QStringLiteral("Sizes"));
    EXPECT_EQ(two[0].Category, QStringLiteral("Schema"));
    EXPECT_EQ(two[0].SQL, QStringLiteral("SELECT 1\r\nFROM x"));
    EXPECT_EQ(two[0].Description, QStringLiteral("Line one\r\nline two"));
    EXPECT_TRUE(two[0].GroupTree);
    EXPECT_FALSE(two[0].TableCache);
    EXPECT_EQ(two[1].Name, QStringLiteral("Caf\u00E9 Users"));   // single-byte text
    EXPECT_TRUE(two[1].SequenceCache);
}

TEST(CatalogueFormat, FlagsAndFilePaths) {
    // Just the exact text "1" switches a flag on. " 1" and "11" are off, so the field is compared
    // as text and not converted to a number.
    const struct {
        const char* flag;
        bool on;
    } flags[] = {{"1", true}, {"0", false}, {"x", false}, {"yes", false}, {"", false}, {" 1", false}, {"11", false}};
    for (const auto& f : flags) {
        const auto r = basReports::ParseCatalogue(record({"Name", "Cat", "File", "SQL", "", "", f.flag, f.flag, f.flag}), QStringLiteral("/d"));
        ASSERT_EQ(r.reports.size(), 1u) << f.flag;
        EXPECT_EQ(r.reports[0].GroupTree, f.on) << f.flag;
        EXPECT_EQ(r.reports[0].SequenceCache, f.on) << f.flag;
        // written back as "1" or "0"
        std::vector<ReportDef> all{ReportDef(), r.reports[0]};
        // The last six bytes are the three flags with their two separators and the terminator. The
        // list starts with an empty ReportDef because BuildCatalogue is given the same layout as
        // gReports, with slot 0 unused. The literals are split after each escape because a hex
        // escape takes in the digits that follow it, so "\xFD1" would be read as one number.
        EXPECT_EQ(basReports::BuildCatalogue(all).right(6), QByteArray(f.on ? "1\xFD" "1\xFD" "1\xFE" : "0\xFD" "0\xFD" "0\xFE"));
    }
    // A path that starts with neither a slash nor a drive letter gets the folder in front:
    // sub/sizes.cvr with folder /d becomes /d/sub/sizes.cvr. The other two forms come back as
    // stored.
    const struct {
        const char *stored, *inMemory;
    } paths[] = {
        {"sizes.cvr", "/d/sizes.cvr"},
        {"sub/sizes.cvr", "/d/sub/sizes.cvr"},
        {"/abs/sizes.cvr", "/abs/sizes.cvr"},
        {"C:\\Reports\\sizes.rpt", "C:\\Reports\\sizes.rpt"},
        {"\\\\server\\share\\s.rpt", "/d/\\\\server\\share\\s.rpt"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(basReports::AbsoluteReportFile(QString::fromLatin1(p.stored), QStringLiteral("/d")), QString::fromLatin1(p.inMemory));
}

// Fills the add-report window and presses its button.
void addReport(const QString& file, const QString& name, const QString& category, const QString& sql,
               const QString& author = {}, const QString& description = {}, bool tree = false) {
    // Each box is set on every call, the optional ones to empty, so a window that a refused add
    // left open carries no text into the next attempt.
    auto* add = forms::DefaultInstance<frmReportAdd>();
    add->txtFile->setText(file);
    add->txtName->setText(name);
    add->txtCategory->setText(category);
    add->txtAuthor->setText(author);
    add->txtDescription->setPlainText(description);
    add->txtSQL->setPlainText(sql);
    add->chkGroupTree->setChecked(tree);
    add->cmdAdd_Click();
    // A closed window is deleted through a deferred event, which no running event loop delivers
    // here. Without this call the old object would still exist when the test goes on.
    flushClosed();
}

TEST_F(ReportsTest, AddAndRemoveRewriteWithTheOldFileAsBackup) {
    const QStringList relative{"Local", "Schema", "local.cvr", "SELECT 3", "", "", "0", "0", "0"};
    const QByteArray original = record(kFirst) + record(kSecond) + record(relative);
    writeAll(dat(), original);
    // This text must be gone after the first rewrite: the backup holds one generation, the one
    // just replaced.
    writeAll(bak(), "an older generation");
    auto* manager = forms::DefaultInstance<frmReportManager>();
    // Three records and the unused slot 0.
    ASSERT_EQ(basGlobal::gReports.size(), 4u);
    EXPECT_EQ(basGlobal::gReports[3].File, folder + QStringLiteral("/local.cvr"));

    // The line breaks typed here are bare LF; the file must hold CR LF, as the expected record
    // below shows.
    addReport(QStringLiteral("new.cvr"), QStringLiteral("Newest"), QStringLiteral("Schema"), QStringLiteral("SELECT 4\nFROM y"),
              QStringLiteral("Bo"), QStringLiteral("two\nlines"), true);
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join('\n').toStdString();
    EXPECT_EQ(readAll(bak()), original);
    // the relative file comes back absolute; the new report, as typed, is the last record
    QStringList absolute = relative;
    absolute[2] = folder + QStringLiteral("/local.cvr");
    const QByteArray added = record(kFirst) + record(kSecond) + record(absolute) +
                             record({"Newest", "Schema", "new.cvr", "SELECT 4\r\nFROM y", "Bo", "two\r\nlines", "1", "0", "0"});
    EXPECT_EQ(readAll(dat()), added);
    ASSERT_EQ(basGlobal::gReports.size(), 5u);
    EXPECT_EQ(basGlobal::gReports[4].File, folder + QStringLiteral("/new.cvr"));   // absolute once read again
    EXPECT_EQ(forms::FindByName(QStringLiteral("frmReportAdd")), nullptr);          // the window closed

    // Remove the second report: the rest keep their order and move up.
    QTreeWidgetItem* cafe = manager->trvReports->findItems(QStringLiteral("Caf\u00E9 Users"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(cafe);
    // The remove command works on the tree's current item, so the selection has to be made before
    // the call.
    manager->trvReports->setCurrentItem(cafe);
    responder.answers.push_back(ui::vbYes);
    manager->cmdRemove_Click();
    EXPECT_EQ(responder.messages.back().title, QStringLiteral("Remove Report?"));
    // The backup has moved on by one generation: it is now the catalogue the add wrote, no longer
    // the original.
    EXPECT_EQ(readAll(bak()), added);
    // The add stored new.cvr as typed, but the catalogue was read again afterwards and that
    // reading made the path absolute. The next rewrite therefore stores the full path.
    QStringList newest{"Newest", "Schema", folder + QStringLiteral("/new.cvr"), "SELECT 4\r\nFROM y", "Bo", "two\r\nlines", "1", "0", "0"};
    EXPECT_EQ(readAll(dat()), record(kFirst) + record(absolute) + record(newest));
    EXPECT_EQ(basGlobal::gReports.size(), 4u);
}

TEST_F(ReportsTest, FirstReportWithoutACatalogueFile) {
    forms::DefaultInstance<frmReportManager>();
    // With neither the catalogue nor a backup there is one message, and unlike a damaged catalogue
    // this state does not block the add that follows.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith(QStringLiteral("Reports.dat) is corrupt or missing!")));
    addReport(QStringLiteral("/r/a.cvr"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("SELECT 1"));
    EXPECT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(readAll(dat()), record({"A", "C", "/r/a.cvr", "SELECT 1", "", "", "0", "0", "0"}));
    // There was no earlier catalogue to keep, so no backup may appear.
    EXPECT_FALSE(QFile::exists(bak()));
    EXPECT_EQ(basGlobal::gReports.size(), 2u);
}

// Only the backup is left: the user is told, its reports are read, and it is never overwritten
// by the catalogue that the next change writes.
TEST_F(ReportsTest, TheBackupIsReadWhenTheCatalogueIsMissing) {
    const QByteArray backup = record(kFirst) + record(kSecond);
    writeAll(bak(), backup);
    auto* manager = forms::DefaultInstance<frmReportManager>();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, QStringLiteral("The Report Data file (") + dat() +
                                                QStringLiteral(") is missing. The reports are read from its backup (") + bak() +
                                                QStringLiteral("), which stays as it is; the next change to the reports writes a "
                                                               "new Reports.dat."));
    ASSERT_EQ(basGlobal::gReports.size(), 3u);
    EXPECT_EQ(manager->trvReports->findItems(QStringLiteral("Sizes"), Qt::MatchRecursive).size(), 1);

    addReport(QStringLiteral("/r/a.cvr"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("SELECT 1"));
    // The new catalogue is built from the reports read out of the backup, plus the added one. Had
    // the backup not been loaded into gReports, the rewrite would hold report A alone.
    EXPECT_EQ(readAll(dat()), backup + record({"A", "C", "/r/a.cvr", "SELECT 1", "", "", "0", "0", "0"}));
    EXPECT_EQ(readAll(bak()), backup);
    EXPECT_EQ(basGlobal::gReports.size(), 4u);
    // from now on the usual generations: the catalogue before the change becomes the backup
    manager->trvReports->setCurrentItem(manager->trvReports->findItems(QStringLiteral("A"), Qt::MatchRecursive).value(0));
    responder.answers.push_back(ui::vbYes);
    manager->cmdRemove_Click();
    // Taking A out again gives the same bytes as the two records at the start, because their file
    // paths were absolute already and reading did not alter them.
    EXPECT_EQ(readAll(dat()), backup);
    EXPECT_EQ(readAll(bak()), backup + record({"A", "C", "/r/a.cvr", "SELECT 1", "", "", "0", "0", "0"}));
}

// A writer killed at any point leaves Reports.dat whole, as the catalogue before the rewrite
// or after it, and Reports.bak whole too.
TEST_F(ReportsTest, AWriterKilledAnywhereLeavesAWholeCatalogue) {
    const int kills = 120;
    int datIntact = 0, bakIntact = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_REPORTS_DIR"), folder);
    {
        // two whole generations to start from, in the catalogue and its backup
        QProcess first;
        first.setProcessEnvironment(env);
        // Two rewrites are needed: the first creates Reports.dat and the second turns that file
        // into Reports.bak. With one, the backup could be missing at an early kill and the count
        // for it would fall short.
        first.start(QStringLiteral(CATALOGUE_WRITER), {QStringLiteral("2")});
        ASSERT_TRUE(first.waitForFinished(30000));
        ASSERT_EQ(first.exitCode(), 0);
    }
    // The fixed seed repeats the same series of delays in each run; where a delay lands within a
    // rewrite still depends on the machine's speed.
    QRandomGenerator random(20261227);
    QElapsedTimer took;
    took.start();
    for (int i = 0; i < kills; ++i) {
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(CATALOGUE_WRITER), {});
        // Waiting for the output keeps the kill out of the program's start-up, where no rewrite is
        // under way and nothing would be tested.
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << "the writer did not start";   // "ready" once it has read
        // a kill point anywhere in the next few rewrites
        QThread::usleep(random.bounded(40000));
        // The delay before this was between 0 and just under 40 ms. A kill gives the process no
        // chance to finish or tidy up its files.
        writer.kill();
        // The files may be read only once the process has ended, or they could still change during
        // the check.
        ASSERT_TRUE(writer.waitForFinished(10000));
        // The status alone is not enough, since a file cut inside its last record still parses as
        // Complete. The count of 300 catches that, and comparing the descriptions catches a file
        // put together from two generations.
        const auto whole = [&](const QString& path) {
            const auto parsed = basReports::ParseCatalogue(readAll(path), folder);
            if (parsed.status != ReadStatus::Complete || parsed.reports.size() != 300) return false;
            for (const ReportDef& r : parsed.reports)
                if (r.Description != parsed.reports.front().Description) return false;   // one generation throughout
            return true;
        };
        if (whole(dat())) ++datIntact;
        if (whole(bak())) ++bakIntact;
    }
    const auto final = basReports::ParseCatalogue(readAll(dat()), folder).reports;
    // The second word of a description such as "generation 7 xxx" is its number. Each writer goes
    // on from the number it reads in the catalogue, so the value runs on across all the processes.
    const int generations = final.empty() ? 0 : final.front().Description.section(QLatin1Char(' '), 1, 1).toInt();
    std::cout << "catalogue kill test: " << kills << " kills, " << datIntact << " with Reports.dat whole, " << bakIntact
              << " with Reports.bak whole, " << generations << " rewrites begun in " << took.elapsed() << " ms\n";
    EXPECT_EQ(datIntact, kills);
    EXPECT_EQ(bakIntact, kills);
    // a file left beside them by a kill goes at the next rewrite
    QProcess last;
    last.setProcessEnvironment(env);
    last.start(QStringLiteral(CATALOGUE_WRITER), {QStringLiteral("1")});
    ASSERT_TRUE(last.waitForFinished(30000));
    // Hidden files are listed too, so a leftover whose name begins with a dot would also fail the
    // test. The listing is sorted by name, which puts the backup first.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"Reports.bak", "Reports.dat"}));
}

TEST_F(ReportsTest, FirstReportIntoAFolderThatDoesNotExist) {
    // The fixture created this folder, and the environment variable still names it after the
    // removal. The add has to create it again before it can write the catalogue.
    QDir(folder).removeRecursively();
    addReport(QStringLiteral("/r/a.cvr"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("SELECT 1"));
    EXPECT_EQ(readAll(dat()), record({"A", "C", "/r/a.cvr", "SELECT 1", "", "", "0", "0", "0"}));
    auto* manager = qobject_cast<frmReportManager*>(forms::FindByName(QStringLiteral("frmReportManager")));
    ASSERT_TRUE(manager);   // loaded by the add, showing the new report
    EXPECT_EQ(manager->trvReports->findItems(QStringLiteral("A"), Qt::MatchRecursive).size(), 1);
}

TEST_F(ReportsTest, RemovingTheOnlyReportLeavesAnEmptyCatalogue) {
    writeAll(dat(), record(kFirst));
    auto* manager = forms::DefaultInstance<frmReportManager>();
    manager->trvReports->setCurrentItem(manager->trvReports->findItems(QStringLiteral("Sizes"), Qt::MatchRecursive).value(0));
    responder.answers.push_back(ui::vbYes);
    manager->cmdRemove_Click();
    EXPECT_EQ(readAll(dat()), QByteArray());
    EXPECT_EQ(readAll(bak()), record(kFirst));
    // no "corrupt" message, and the tree no longer shows the removed report
    EXPECT_EQ(responder.messages.size(), 1u) << responder.prompts().join('\n').toStdString();
    // The root node stays and the category goes with its last report. The single message counted
    // above is the confirmation: an empty file reads as Complete, so reading it again adds none.
    ASSERT_EQ(manager->trvReports->topLevelItemCount(), 1);
    EXPECT_EQ(manager->trvReports->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(basGlobal::gReports.size(), 1u);
}

TEST_F(ReportsTest, NoRewriteAfterAReadingThatStoppedEarly) {
    // The middle record has eight fields, so the reading stops there and the good record behind it
    // stays unread. A rewrite from gReports would lose that record, which is why changes are
    // refused.
    const QByteArray damaged = record(kFirst) + record(kFirst.mid(0, 8)) + record(kSecond);
    writeAll(dat(), damaged);
    auto* manager = forms::DefaultInstance<frmReportManager>();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith(QStringLiteral("Reports.dat) is corrupt!")));
    EXPECT_EQ(basGlobal::gReports.size(), 2u);   // the report before the fault

    addReport(QStringLiteral("/r/a.cvr"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("SELECT 1"));
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_TRUE(responder.messages[1].prompt.contains(QStringLiteral("could not be read to its end")));
    EXPECT_EQ(readAll(dat()), damaged);
    // The refusal comes before the files are touched: no backup is made either.
    EXPECT_FALSE(QFile::exists(bak()));
    EXPECT_NE(forms::FindByName(QStringLiteral("frmReportAdd")), nullptr);   // stays open with what was typed

    // Removing is refused the same way (the tree still holds its old, empty state).
    writeAll(dat(), record(kFirst));
    // The good reading puts the Sizes node into the tree, so that there is something to select
    // once the file is damaged again.
    manager->Refresh_List();
    writeAll(dat(), damaged);
    manager->Refresh_List();   // stops early again; the tree keeps the node of the last good reading
    auto* node = manager->trvReports->findItems(QStringLiteral("Sizes"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(node);
    manager->trvReports->setCurrentItem(node);
    // With Yes waiting as the answer, a declined confirmation cannot be what leaves the file
    // unchanged.
    responder.answers.push_back(ui::vbYes);
    manager->cmdRemove_Click();
    EXPECT_TRUE(responder.messages.back().prompt.contains(QStringLiteral("could not be read to its end")));
    EXPECT_EQ(readAll(dat()), damaged);
}

TEST_F(ReportsTest, TextsTheFileCannotHoldAreRefused) {
    writeAll(dat(), record(kFirst));
    forms::DefaultInstance<frmReportManager>();
    // the message names the character that cannot be stored, whole
    const struct {
        // U+00FD and U+00FE exist in Latin-1 but are the file's own separator and terminator, so a
        // name holding one would split or end its record. The other three names have characters
        // above U+00FF, which have no single byte. Of several such characters the first is named,
        // as U+041E is here. U+1F600 takes two UTF-16 units in a QString and must be reported as
        // one character.
        QString name, named;
    } cases[] = {
        {QStringLiteral("Caf\u00FE"), QStringLiteral("\u201C\u00FE\u201D (U+00FE)")},
        {QStringLiteral("\u00FDes"), QStringLiteral("\u201C\u00FD\u201D (U+00FD)")},
        {QStringLiteral("Sizes \u2013 all"), QStringLiteral("\u201C\u2013\u201D (U+2013)")},
        {QStringLiteral("\u041E\u0442\u0447\u0451\u0442"), QStringLiteral("\u201C\u041E\u201D (U+041E)")},
        {QStringLiteral("Mood \U0001F600"), QStringLiteral("\u201C\U0001F600\u201D (U+1F600)")},
    };
    for (const auto& c : cases) {
        addReport(QStringLiteral("/r/a.cvr"), c.name, QStringLiteral("C"), QStringLiteral("SELECT 1"));
        EXPECT_TRUE(responder.messages.back().prompt.contains(QStringLiteral("cannot store the character ") + c.named))
            << responder.messages.back().prompt.toStdString();
    }
    // Five refused adds have left the file as it was, byte for byte.
    EXPECT_EQ(readAll(dat()), record(kFirst));
}

} // namespace
