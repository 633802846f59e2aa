// The viewer control over a report of 100,000 rows from the server: pages drawn one at a time, navigation, zoom, search and the group tree.
#include "TestEnv.h"
#include "platform/report/ReportViewer.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace report;

TEST(ReportViewer, HundredThousandRowsFromTheServer) {
    testenv::TestDatabase db(QStringLiteral("viewer"));
    ado::Connection conn;
    conn.Open(db.connectString());
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT g AS id, g % 100 AS bucket, 'row ' || g AS label FROM pg_catalog.generate_series(1, 100000) g"),
            conn);
    ASSERT_EQ(rs.RecordCount(), 100000);

    ReportFile def;
    def.Title = QStringLiteral("Big");
    def.Groups.push_back({QStringLiteral("bucket"), QStringLiteral("Bucket {bucket}"), true});
    QElapsedTimer clock;
    clock.start();
    auto layout = std::make_shared<ReportLayout>(def, RecordsetSource(rs));
    EXPECT_EQ(layout->groups().size(), 100u);
    EXPECT_EQ(layout->lineCount(), 100000 + 100 + 1);
    EXPECT_EQ(layout->pageCount(), int((layout->lineCount() + layout->linesPerPage() - 1) / layout->linesPerPage()));

    ReportViewer viewer;
    viewer.setReportSource(layout);
    viewer.ViewReport();
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(layout->pageCount()));
    viewer.showLastPage();
    EXPECT_EQ(viewer.currentPage(), layout->pageCount() - 1);
    viewer.showNextPage();   // past the end stays on the last page
    EXPECT_EQ(viewer.currentPage(), layout->pageCount() - 1);
    EXPECT_LT(clock.elapsed(), 60000);

    // Bucket 0 sorts first and holds 100, 200, ...; the last bucket (99) ends with row 99999.
    EXPECT_TRUE(layout->lineCells(layout->lineCount() - 2).contains(QStringLiteral("row 99999")));
    ASSERT_TRUE(viewer.search(QStringLiteral("row 99999")));
    EXPECT_EQ(viewer.currentPage(), layout->pageCount() - 1);
    EXPECT_FALSE(viewer.search(QStringLiteral("row 99999")));   // no second hit

    // paging through many pages keeps one page's drawing, not one per page seen
    auto residentKb = [] {
        QFile f(QStringLiteral("/proc/self/statm"));
        f.open(QIODevice::ReadOnly);
        return f.readAll().split(' ').value(1).toLongLong() * 4;
    };
    const long long before = residentKb();
    for (int p = 0; p < 150; ++p) viewer.showPage(p);
    EXPECT_LT(residentKb() - before, 100 * 1024);   // 150 pages kept would be over 400 MB

    // zoom redraws the one page at another size
    const QSize at100 = viewer.pageImage().size();
    viewer.setZoom(200);
    EXPECT_NEAR(viewer.pageImage().width(), at100.width() * 2, 2);

    // a group node goes to its group's page
    QTreeWidgetItem* root = viewer.groupTreeWidget()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 100);
    QTreeWidgetItem* bucket50 = root->child(50);
    EXPECT_EQ(bucket50->text(0), QStringLiteral("Bucket 50"));
    emit viewer.groupTreeWidget()->itemClicked(bucket50, 0);
    EXPECT_EQ(viewer.currentPage(), layout->pageOfLine(layout->groups()[50].line));
}

TEST(ReportViewer, GroupTreeSwitches) {
    ReportFile def;
    SavedData d{{"a"}, {{QStringLiteral("1")}}};
    ReportViewer viewer;
    viewer.setReportSource(std::make_shared<ReportLayout>(def, SavedSource(d)));
    viewer.show();
    for (bool on : {false, true}) {
        viewer.setEnableGroupTree(on);
        viewer.setDisplayGroupTree(on);
        viewer.ViewReport();
        EXPECT_EQ(viewer.groupTreeWidget()->isVisible(), on);
    }
    viewer.setDisplayGroupTree(false);   // available but hidden
    EXPECT_FALSE(viewer.groupTreeWidget()->isVisible());
}
