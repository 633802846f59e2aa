// The helper views on a real sample schema, the table and sequence caches, and the ODBC
// client tuning table.
#include "HelperCaches.h"
#include "HelperObjects.h"
#include "HelperSet.h"
#include "MSysConf.h"
#include "AppSession.h"
#include "SqlHelpers.h"
#include "platform/ui/Dialogs.h"
#include <QFile>

using namespace basSQL;
using testenv::executed;

using testenv::logTexts;

namespace {
// Each test makes a database, logs on and lets Chk_HelperObjects create the views and cache tables
// before reading them. Expected values come from two sides: column() reads through gConnection as
// the application does, while db.psql asks the catalogue or the cache tables, so the two can be
// compared. Menu commands take their replies from responder.answers and leave what they showed in
// responder.messages.
struct HelperCaches : testenv::SessionTest {};

// Call this before logOn: ALTER DATABASE ... SET reaches only sessions that start later, and the
// session is to find tables in sales by their bare names. ASSERT_TRUE needs a void function, and
// its failure ends this function only, not the calling test.
void loadSample(const testenv::TestDatabase& db) {
    QFile f(QStringLiteral(CORVANE_SAMPLE_SCHEMA));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    db.psql(QString::fromUtf8(f.readAll()));
    db.psql("ALTER DATABASE " + db.name + " SET search_path = \"$user\", public, sales;");
}

// Gives the first field of each row in the order the server sends it, so a query compared with a
// fixed list of several rows needs its own ORDER BY. No rows give an empty list. It reads through
// gConnection and therefore needs a logon first.
QStringList column(const QString& sql) {
    QStringList out;
    ado::Recordset rs;
    rs.Open(sql, basGlobal::gConnection);
    for (; !rs.EOF_(); rs.MoveNext()) out << rs.Fields(0).Text();
    rs.Close();
    return out;
}
} // namespace

TEST_F(HelperCaches, HelperViewsListTheSampleSchema) {
    testenv::TestDatabase db("helpsample");
    loadSample(db);
    testenv::logOn(db);
    Chk_HelperObjects();
    ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    const QString last = QString::number(LAST_SYSTEM_OID());
    const HelperSet s = helperSet(basGlobal::gServerProfile);

    // every view selects, and its column list is the interface
    for (const QString& v : s.viewNames()) {
        ado::Recordset rs;
        EXPECT_NO_THROW(rs.Open("SELECT * FROM " + v, basGlobal::gConnection)) << v.toStdString();
        // A row is wanted as well, since a view whose join drops everything would still select
        // without an error.
        EXPECT_FALSE(rs.EOF_()) << v.toStdString();
    }

    const QString userTables = db.psql("SELECT count(*) FROM pg_class WHERE relkind IN ('r', 'p') AND relnamespace IN ('public'::regnamespace, 'sales'::regnamespace) AND relname NOT LIKE 'corvane%'");
    // Without this floor, a sample that failed to load could give 0 on both sides of the
    // comparison below and pass.
    EXPECT_GE(userTables.toInt(), 30);
    const QStringList tables = column("SELECT DISTINCT table_name FROM corvane_tables WHERE table_oid > " + last + " AND table_name NOT LIKE 'corvane%' ORDER BY 1");
    EXPECT_EQ(QString::number(tables.size()), userTables);
    EXPECT_TRUE(tables.contains("Order Lines") && tables.contains("Reading Lists") && tables.contains("measurements"));
    EXPECT_EQ(column("SELECT table_comments FROM corvane_tables WHERE table_name = 'books' AND column_name = 'isbn'"), QStringList{"Every title the library holds"});
    // Sorted by column name, pages comes before title, so the 4 belongs to pages and the 200 to
    // title.
    EXPECT_EQ(column("SELECT column_length FROM corvane_tables WHERE table_name = 'books' AND column_name IN ('title', 'pages') ORDER BY column_name"),
              (QStringList{"4", "200"}));
    EXPECT_EQ(column("SELECT column_default FROM corvane_tables WHERE table_name = 'books' AND column_name = 'price'"), QStringList{"0"});
    EXPECT_EQ(column("SELECT table_has_triggers || table_has_primarykey FROM corvane_tables WHERE table_name = 'loans' AND column_name = 'id'"),
              QStringList{"YesYes"});

    EXPECT_EQ(column("SELECT view_name FROM corvane_views WHERE view_oid > " + last + " AND view_name NOT LIKE 'corvane%' ORDER BY 1"),
              (QStringList{"active_members", "book_catalogue", "customer_orders", "genre_counts", "order_totals", "overdue_loans"}));
    // the server's own words; a procedure has no result
    EXPECT_EQ(column("SELECT function_name || '(' || function_arguments || ')' || coalesce(function_returns, '-') FROM corvane_functions "
                     "WHERE function_oid > " + last + " AND function_name NOT LIKE 'corvane%' ORDER BY 1"),
              (QStringList{"archive_loans(IN before date)-", "book_count(integer)bigint", "check_total()trigger",
                           "member_label(integer, text)text", "no_args()integer", "touch_audit()trigger"}));
    // PostgreSQL enforces foreign keys with internal triggers named RI_..., which are left out so
    // that only the declared ones remain.
    EXPECT_EQ(column("SELECT trigger_name || ' ' || trigger_table || ' ' || trigger_function FROM corvane_triggers WHERE trigger_oid > " + last +
                     " AND trigger_name NOT LIKE 'RI_%' AND trigger_name NOT LIKE 'corvane%' ORDER BY 1"),
              (QStringList{"fines_audit fines touch_audit", "loans_audit loans touch_audit", "members_audit members touch_audit",
                           "orders_total orders check_total"}));
    const QStringList seqs = column("SELECT sequence_name FROM corvane_sequences WHERE sequence_oid > " + last + " ORDER BY 1");
    EXPECT_TRUE(seqs.contains("ticket_seq") && seqs.contains("wrap_seq") && seqs.contains("invoice_no") && seqs.contains("books_id_seq"));
    EXPECT_GE(column("SELECT index_name FROM corvane_indexes WHERE index_oid > " + last).filter("books_title").size(), 1);
    EXPECT_GE(column("SELECT check_name FROM corvane_checks WHERE check_oid > " + last).size(), 6);
    EXPECT_EQ(column("SELECT database_name FROM corvane_databases WHERE database_oid > " + last + " AND database_name = '" + db.name + "'").size(), 1);
    EXPECT_TRUE(column("SELECT user_name FROM corvane_users").contains(testenv::cluster().user));
    EXPECT_TRUE(column("SELECT language_name FROM corvane_languages").contains("plpgsql"));
}

TEST_F(HelperCaches, TableCacheCountsEveryListedTable) {
    testenv::TestDatabase db("helptcache");
    loadSample(db);
    testenv::logOn(db);
    Chk_HelperObjects();
    // a reading of an earlier day stays beside today's
    db.psql("INSERT INTO corvane_table_cache VALUES ('books'::regclass, 99, now() - interval '2 days');");
    EXPECT_EQ(column("SELECT DISTINCT table_rows FROM corvane_tables WHERE table_name = 'books'"), QStringList{"99"});

    // One answer serves both refreshes: the menu command asks before it starts, while
    // Update_TableCache called directly asks nothing, so the message count stays at 1.
    responder.answers = {ui::vbYes};
    mnuAdvancedTable_Click();
    ASSERT_EQ(responder.messages.size(), 1u) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(responder.messages[0].prompt, "You are about to refresh the Table Cache. Are you sure you wish to continue?");
    Update_TableCache();   // twice on one day: one row per table for the day
    EXPECT_EQ(responder.messages.size(), 1u) << responder.prompts().join("\n").toStdString();

    // Every table the view lists must have one reading for today: the totals agree, and the next
    // query finds no table counted twice.
    EXPECT_EQ(db.psql("SELECT count(*) FROM (SELECT DISTINCT table_oid FROM corvane_tables) t"),
              db.psql("SELECT count(*) FROM corvane_table_cache WHERE table_timestamp::date = current_date"));
    EXPECT_EQ(db.psql("SELECT count(*) FROM corvane_table_cache WHERE table_timestamp::date = current_date GROUP BY table_oid HAVING count(*) > 1"), "");
    // The old reading of 99 and today's single one make 2, and the view then has to show today's
    // 3.
    EXPECT_EQ(db.psql("SELECT count(*) FROM corvane_table_cache WHERE table_oid = 'books'::regclass"), "2");
    EXPECT_EQ(column("SELECT DISTINCT table_rows FROM corvane_tables WHERE table_name = 'books'"), QStringList{"3"});
    EXPECT_EQ(column("SELECT DISTINCT table_rows FROM corvane_tables WHERE table_name = 'Order Lines'"), QStringList{"12"});
    EXPECT_EQ(column("SELECT DISTINCT table_rows FROM corvane_tables WHERE table_name = 'Reading Lists'"), QStringList{"7"});
    EXPECT_EQ(column("SELECT DISTINCT table_rows FROM corvane_tables WHERE table_name = 'measurements'"), QStringList{"2"});
    EXPECT_EQ(column("SELECT DISTINCT table_rows FROM corvane_tables WHERE table_name = 'tags'"), QStringList{"0"});
    EXPECT_TRUE(executed().contains("SELECT count(*) AS rows FROM \"sales\".\"Order Lines\""));
    EXPECT_EQ(surface.panels[1], "Updating Table Cache... Done.");

    // a table the user may not read ends the refresh with a report; earlier rows stay
    testenv::logOn(db, false);
    responder.messages.clear();
    Update_TableCache();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: basSQL, Update_TableCache"));
    EXPECT_FALSE(surface.busy);
}

TEST_F(HelperCaches, SequenceCacheReadsSixtyFourBitStateFromTheCatalogue) {
    testenv::TestDatabase db("helpscache");
    loadSample(db);
    testenv::logOn(db);
    Chk_HelperObjects();
    // Before the first refresh the last value is NULL, which coalesce turns into a word that can
    // be compared.
    EXPECT_EQ(column("SELECT coalesce(sequence_last_value::text, 'null') FROM corvane_sequences WHERE sequence_name = 'ticket_seq'"), QStringList{"null"});
    responder.answers = {ui::vbYes};
    mnuAdvancedSequence_Click();
    // A second refresh must replace the rows, not add to them; the count at the end of the test
    // would otherwise exceed the number of sequences.
    Update_SequenceCache();
    ASSERT_EQ(responder.messages.size(), 1u) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(responder.messages[0].prompt, "You are about to refresh the Sequence Cache. Are you sure you wish to continue?");
    // Joins last value, increment, maximum, minimum, cache size and cycle flag. For ticket_seq
    // that reads 105 5 100000 1 3 No: last value 105, step 5, three values cached, no cycling. A
    // NULL in one of them would blank the whole text.
    auto row = [&](const char* name) {
        return column(QStringLiteral("SELECT sequence_last_value || ' ' || sequence_increment_by || ' ' || sequence_max_value || ' ' || "
                                     "sequence_min_value || ' ' || sequence_cache_value || ' ' || sequence_is_cycled FROM corvane_sequences "
                                     "WHERE sequence_name = '") + name + "'");
    };
    EXPECT_EQ(row("ticket_seq"), QStringList{"105 5 100000 1 3 No"});
    EXPECT_EQ(row("wrap_seq"), QStringList{"1 1 10 1 1 Yes"});
    // 5000000000 does not fit in 32 bits and the maximum is 2^63 - 1, so a narrower conversion on
    // the way would show here.
    EXPECT_EQ(row("invoice_no"), QStringList{"5000000000 1 9223372036854775807 1 1 No"});
    EXPECT_EQ(db.psql("SELECT count(*) FROM corvane_seq_cache"), db.psql("SELECT count(*) FROM corvane_sequences"));
}

TEST_F(HelperCaches, TuningTableIsCreatedWithItsRows) {
    testenv::TestDatabase db("helpmsys");
    testenv::logOn(db);
    Chk_HelperObjects();
    // Tracking goes on only once the helper set exists, because corvane_rev_log is part of that
    // set and the set's own statements must not mix with those counted below.
    basGlobal::gTracking = true;
    basMisc::ClearLogView();
    CreateMSysConf();
    ASSERT_EQ(responder.messages.size(), 1u) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(responder.messages[0].prompt, "The MSysConf table has been created with default values.");
    EXPECT_EQ(responder.messages[0].icon(), ui::vbExclamation);
    EXPECT_EQ(responder.messages[0].title, ui::ProgramTitle);
    EXPECT_EQ(db.psql("SELECT nvalue FROM msysconf WHERE Config = 102"), "10");
    EXPECT_EQ(db.psql("SELECT config || '|' || chvalue || '|' || nvalue || '|' || comments FROM msysconf ORDER BY 1"),
              "101||0|Allow local storage of passwords in attachments\n102||10|Background population delay\n103||100|Background population size");
    // psql gives one line per row, so the absence of a newline means a single tracked statement:
    // the CREATE is recorded and the three inserts are not.
    const QString logged = db.psql("SELECT query FROM corvane_rev_log");
    EXPECT_TRUE(logged.startsWith("CREATE TABLE msysconf(")) << logged.toStdString();
    EXPECT_FALSE(logged.contains('\n'));
    ASSERT_EQ(executed().size(), 4);   // the CREATE and the three inserts, each logged as it runs
    EXPECT_TRUE(executed()[0].startsWith("CREATE TABLE msysconf("));
    EXPECT_NE(basMisc::ObjectExists("msysconf", basMisc::okTable), 0u);

    // a second time: the CREATE fails, nothing added, no closing message
    responder.messages.clear();
    CreateMSysConf();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: basSQL, CreateMSysConf"));
    EXPECT_EQ(db.psql("SELECT count(*) FROM msysconf"), "3");
}
