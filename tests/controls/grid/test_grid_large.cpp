// Rows holding values of megabytes: the list shows a bounded beginning of each, while the
// host's row data, the old values of an edit and the row the server changes use the whole value.
#include "GridFixture.h"
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

namespace {
constexpr int kLong = 5 * 1024 * 1024;

// Two rows whose long values differ only in their last character, so that no shown beginning
// tells them apart; the table has no key, so the server's row is named by every value.
struct LargeGrid : GridFixture {
    void SetUp() override {
        GridFixture::SetUp();
        db.psql(QStringLiteral("CREATE TYPE mood AS ENUM ('calm', 'glad');"
                               "CREATE TABLE big (body text, qty int, kind mood);"
                               "INSERT INTO big SELECT repeat('abcdefghij', %1) || e'\\nend' || n, n * 10, 'calm'"
                               " FROM generate_series(1, 2) n;")
                    .arg(kLong / 10));
    }
    QString expected(int n) const { return QString("abcdefghij").repeated(kLong / 10) + "\nend" + QString::number(n); }
};
} // namespace

TEST_F(LargeGrid, ShowsABoundedBeginningAndEditsTheWholeRow) {
    rs.Open("SELECT body, qty, kind FROM big ORDER BY qty", c, ado::adOpenKeyset, ado::adLockOptimistic);
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QElapsedTimer opening;
    opening.start();
    grid.setRecordset(rs);
    grid.repaint();
    const qint64 openMs = opening.elapsed();
    RecordProperty("open_ms", int(openMs));
    EXPECT_LT(openMs, 2000);

    ASSERT_EQ(grid.RowCount(), 2);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_LT(cell(row, 0).size(), 1100);
        EXPECT_TRUE(cell(row, 0).startsWith("abcdefghij"));
        EXPECT_TRUE(cell(row, 0).endsWith(" more characters]"));
        EXPECT_EQ(cell(row, 1), QString::number(row * 10));
    }

    // the host's row data is the whole value
    QStringList clicked;
    grid.RowClick = [&](qint32, const QStringList& data) { clicked = data; };
    grid.lvData_ItemClick(grid.list()->topLevelItem(1));
    ASSERT_EQ(clicked.size(), 3);
    EXPECT_TRUE(clicked[0] == expected(2));

    QStringList before, newData, oldData;
    bool wasCancelled = true;
    grid.BeforeEdit = [&](qint32, const QStringList& data, bool&) { before = data; };
    grid.AfterEdit = [&](const QStringList& n, const QStringList& o, bool cancelled) {
        wasCancelled = cancelled;
        newData = n;
        oldData = o;
    };
    QElapsedTimer editing;
    editing.start();
    ASSERT_TRUE(grid.EditRecord());
    EXPECT_TRUE(grid.fieldBoxes().at(0)->toPlainText() == expected(2));
    // the panel with the whole value in its box is there in seconds, not minutes
    EXPECT_LT(editing.elapsed(), 20000);
    grid.fieldBoxes().at(1)->setPlainText("21");
    ASSERT_TRUE(grid.SaveUpdate());
    RecordProperty("edit_and_save_ms", int(editing.elapsed()));
    EXPECT_EQ(grid.EditMode(), 0);
    EXPECT_FALSE(wasCancelled);

    ASSERT_EQ(before.size(), 3);
    EXPECT_TRUE(before[0] == expected(2));
    ASSERT_EQ(oldData.size(), 3);
    EXPECT_TRUE(oldData[0] == expected(2));
    EXPECT_EQ(oldData[1], "20");
    ASSERT_EQ(newData.size(), 3);
    EXPECT_TRUE(newData[0] == expected(2));
    EXPECT_EQ(newData[1], "21");

    // exactly that row changed, both long values intact
    EXPECT_EQ(db.psql("SELECT qty, length(body), right(body, 4), md5(body) = md5(repeat('abcdefghij', " +
                      QString::number(kLong / 10) + ") || e'\\nend' || (qty / 10)) FROM big ORDER BY qty"),
              QString("10|%1|end1|t\n21|%1|end2|t").arg(kLong / 10 * 10 + 5));
    // the edited row still shows a bounded text and hands on the whole value
    EXPECT_LT(cell(2, 0).size(), 1100);
    EXPECT_EQ(cell(2, 1), "21");
    grid.lvData_ItemClick(grid.list()->topLevelItem(1));
    EXPECT_TRUE(clicked[0] == expected(2));

    // the server's refusal quotes the long value typed: the box gets its beginning
    grid.lvData_ItemClick(grid.list()->topLevelItem(0));
    ASSERT_TRUE(grid.EditRecord());
    grid.fieldBoxes().at(2)->setPlainText(QString(5000, 'z'));
    ASSERT_TRUE(grid.SaveUpdate());
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_TRUE(answers.messages.back().prompt.startsWith("Error "));
    EXPECT_LT(answers.messages.back().prompt.size(), 3000);
    EXPECT_EQ(db.psql("SELECT qty FROM big ORDER BY qty"), "10\n21");
    ASSERT_TRUE(grid.CancelUpdate());

    // a cancelled edit hands on the whole old value too
    grid.lvData_ItemClick(grid.list()->topLevelItem(0));
    ASSERT_TRUE(grid.EditRecord());
    ASSERT_TRUE(grid.CancelUpdate());
    EXPECT_TRUE(wasCancelled);
    EXPECT_TRUE(oldData[0] == expected(1));
}
