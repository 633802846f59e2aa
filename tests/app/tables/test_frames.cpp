// The table windows in the main window's MDI area follow their frame to its least and to a
// large size: nothing of the window cut off by the frame, no blank strip beside it.
#include "TablesFixture.h"
#include "frmAddColumn.h"
#include "frmAddTable.h"
#include "frmTableConst.h"
#include "frmTables.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

namespace {
struct Frames : TablesSession {
    QString databaseName() const override { return "tables_frames"; }
};

QString text(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }
} // namespace

TEST_F(Frames, EachWindowFillsItsFrameAtTheLeastAndALargeSize) {
    QMdiArea area;
    area.resize(1400, 1100);
    area.show();
    forms::setMdiArea(&area);
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"frmTables", [] { return forms::DefaultInstance<frmTables>(); }},
        {"frmAddTable", [] { return forms::DefaultInstance<frmAddTable>(); }},
        {"frmAddColumn", [] { return new frmAddColumn; }},
        {"frmTableConst", [] { return forms::DefaultInstance<frmTableConst>(); }},
    };
    for (const auto& [name, make] : windows) {
        QWidget* w = make();
        forms::Show(w);
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr) << name;
        const QSize border = sub->size() - w->size();
        // a drag stops at the frame's least and greatest size
        for (const QSize wanted : {QSize(1, 1), QSize(1200, 1000)}) {
            sub->resize(wanted.expandedTo(sub->minimumSizeHint()).expandedTo(sub->minimumSize()).boundedTo(sub->maximumSize()));
            QApplication::processEvents();
            EXPECT_EQ(text(sub->size() - w->size()), text(border)) << name << " in a frame of " << text(sub->size()).toStdString();
            EXPECT_EQ(text(w->size().expandedTo(w->minimumSizeHint())), text(w->size())) << name << " below what its layout needs";
        }
        forms::Unload(w);
        flush();
    }
    forms::setMdiArea(nullptr);
}
