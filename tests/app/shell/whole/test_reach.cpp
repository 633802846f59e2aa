// Every control within reach: tiled windows never smaller than their least size and none
// covering another's controls (what lies beyond the area's edge is reached by its scroll
// bars); dialogs open at their own size beside a maximised window; a window comes forward
// from the Window menu while others are maximised.
#include "WholeKit.h"
#include "frmAddColumn.h"
#include "frmComments.h"
#include "ObjectBrowser.h"
#include "frmTableConst.h"
#include "frmIndexes.h"
#include "frmTables.h"
#include "KeyedTree.h"
#include "platform/forms/WindowList.h"
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <iostream>
#include <tuple>

using namespace wholekit;

namespace {
using Reach = Whole;

// The controls of the tiled windows that another window covers or that their own window cuts
// off, as "window/control"; also whether the area's scroll range reaches every window.
QStringList outOfReach(QMdiArea* area) {
    // All rectangles are brought into the coordinates of the area's viewport, where the
    // subwindows' own geometry already lies, so they can be compared directly.
    QStringList out;
    // Stacking order runs from the bottom window to the top one, so only windows with a higher
    // index than i can cover it.
    const auto subs = area->subWindowList(QMdiArea::StackingOrder);
    QRect all;
    for (int i = 0; i < subs.size(); ++i) {
        QWidget* window = subs[i]->widget();
        all |= subs[i]->geometry();
        // The inner widget without the subwindow's title bar and border; a control that reaches
        // past it is clipped by its own window.
        const QRect own = QRect(window->mapTo(area->viewport(), QPoint(0, 0)), window->size());
        for (QWidget* c : window->findChildren<QWidget*>()) {
            // isVisible() stays true for a control that is covered or clipped, which is why the
            // rectangles are needed at all. Unnamed controls and Qt's own inner parts, named
            // "qt_...", are left out.
            if (!c->isVisible() || c->objectName().isEmpty() || c->objectName().startsWith("qt_")) continue;
            if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLineEdit*>(c)) continue;
            const QRect r(c->mapTo(area->viewport(), QPoint(0, 0)), c->size());
            const QString name = window->objectName() + "/" + c->objectName();
            if (!own.contains(r)) out << name + " cut off";
            for (int j = i + 1; j < subs.size(); ++j)
                if (subs[j]->geometry().intersects(r)) out << name + " under " + subs[j]->widget()->objectName();
        }
    }
    // A scroll bar's maximum is how far the content can be moved, so viewport plus maximum is the
    // last reachable edge with the bars at 0: 800 high with a maximum of 200 reaches 1000.
    const int reachV = area->viewport()->height() + area->verticalScrollBar()->maximum();
    const int reachH = area->viewport()->width() + area->horizontalScrollBar()->maximum();
    // QRect::bottom() and right() name the last pixel inside, hence the + 1: a bottom of 999 still
    // fits a reach of 1000.
    if (all.bottom() + 1 > reachV || all.right() + 1 > reachH) out << "beyond the scroll range";
    return out;
}
} // namespace

TEST_F(Reach, TiledWindowsKeepEveryControlInReach) {
    struct Case { const char* name; std::vector<const char*> items; };
    const Case cases[] = {
        {"three SQL windows", {"mnuToolsSQL", "mnuToolsSQL", "mnuToolsSQL"}},
        {"tracking and tables", {"mnuSystemTracking", "mnuSchemaTables"}},
    };
    for (const Case& c : cases) {
        // Each tile command gets freshly opened windows, so the sizes left by one do not influence
        // the other.
        for (const char* items : {"mnuWindowTileHorizontal", "mnuWindowTileVertical"}) {
            SCOPED_TRACE(std::string(c.name) + " " + items);
            for (const char* item : c.items) ASSERT_NE(run(item), nullptr);
            commands::Run(items);
            // Layouts and scroll ranges settle only when their events are handled, so measuring
            // comes after this.
            QApplication::processEvents();
            // Compared with an empty list, not tested for emptiness, so that a failure prints the
            // controls concerned.
            EXPECT_EQ(outOfReach(w->mdiArea), QStringList());
            QStringList placed;
            // Written as width x height + x + y, for example "frmSQL 640x400+0+0", and printed
            // whether or not the check held.
            for (QMdiSubWindow* sub : w->mdiArea->subWindowList())
                placed << QStringLiteral("%1 %2x%3+%4+%5").arg(sub->widget()->objectName()).arg(sub->width()).arg(sub->height()).arg(sub->x()).arg(sub->y());
            std::cout << "tiled: " << c.name << ", " << items << " in " << w->mdiArea->viewport()->width() << "x"
                      << w->mdiArea->viewport()->height() << ": " << placed.join("; ").toStdString() << "\n";
            forms::UnloadAll();
            QApplication::processEvents();
        }
    }
}

TEST_F(Reach, DialogsOpenAtTheirOwnSizeBesideAMaximisedWindow) {
    QWidget* browser = run("mnuSchemaTables");
    ASSERT_NE(browser, nullptr);
    // By default QMdiArea maximises the next window activated while the active one is maximised,
    // which is the situation the dialogs must withstand.
    frameOf(browser)->showMaximized();
    QApplication::processEvents();
    // The cast to regclass looks the table up by name; psql's text is trimmed before it is turned
    // into a number. Both globals must be set before frmComments::Open(), which takes no
    // arguments.
    basGlobal::gCommentOID = db.psql("SELECT 'parts'::regclass::oid").trimmed().toLongLong();
    basGlobal::gCommentForm = "frmTables";
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> dialogs = {
        {"frmAddColumn", [] { auto* d = new frmAddColumn; forms::Show(d); return d; }},
        {"frmComments", [] { return frmComments::Open(); }},
        {"frmTableConst", [] { auto* d = forms::DefaultInstance<frmTableConst>(); forms::Show(d); return d; }},
    };
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        QWidget* d = open();
        QApplication::processEvents();
        QMdiSubWindow* sub = frameOf(d);
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(w->mdiArea->activeSubWindow(), sub);
        // The last window in stacking order is the topmost.
        EXPECT_EQ(w->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), sub) << "in front";
        EXPECT_LT(sub->width(), w->mdiArea->viewport()->width());
        // Width and height may each be at most the largest of minimum size, size hint and 400.
        // With a minimum of 300x200 and a hint of 500x350 the bound is 500x400: a dialog of
        // 500x380 comes back unchanged and passes, one of 520x380 comes back as 500x380 and fails.
        EXPECT_EQ(d->size(), d->size().boundedTo(d->minimumSize().expandedTo(d->sizeHint()).expandedTo(QSize(400, 400))));
        // Closed before the next one opens, so each dialog meets the maximised browser and not its
        // predecessor.
        forms::Unload(d);
        QApplication::processEvents();
    }
}

TEST_F(Reach, TuneDbComesForwardFromTheWindowMenuWhileOthersAreMaximised) {
    QWidget* tables = run("mnuSchemaTables");
    frameOf(tables)->showMaximized();
    QWidget* tune = run("mnuSystemTunedb");
    QWidget* views = run("mnuSchemaViews");
    ASSERT_TRUE(tables && tune && views);
    QApplication::processEvents();
    // Tune db must not be the active window yet, or choosing it below would prove nothing.
    ASSERT_EQ(w->mdiArea->activeSubWindow(), frameOf(views));
    // The menu is not opened here, so the signal that announces its opening is sent by hand before
    // its entries are searched.
    emit w->mnuWindow->aboutToShow();
    QAction* entry = nullptr;
    // Only the end of the text is compared, so whatever stands before the caption does not matter.
    for (QAction* a : w->mnuWindow->actions())
        if (a->text().endsWith(" Tune db")) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->mdiArea->activeSubWindow(), frameOf(tune));
    EXPECT_EQ(w->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), frameOf(tune));
    EXPECT_TRUE(tune->isVisible());
    // An active, topmost window can still lie outside the visible part of the area, so its
    // position is checked as well.
    EXPECT_TRUE(frameOf(tune)->geometry().intersects(w->mdiArea->viewport()->rect()));
}

// The boxes a DBA reads, at each browser's opening size: the table's comment, a view's
// definition and a function's body show several lines, a definition more than its comment.
TEST_F(Reach, MultiLineBoxesShowTheirTextAtTheOpeningSize) {
    // Created before the function browser is opened below, so that its list can contain it.
    db.psql("CREATE FUNCTION twice(int) RETURNS int LANGUAGE sql AS 'SELECT $1 * 2'");
    // Counts the whole lines that fit: a viewport 50 high with a line spacing of 17 gives 2, the
    // cut third not counted. A box of another class, or none, gives 0 and fails the checks.
    auto lines = [](QWidget* box) {
        auto* t = qobject_cast<QPlainTextEdit*>(box);
        return t ? t->viewport()->height() / t->fontMetrics().lineSpacing() : 0;
    };
    auto* tables = qobject_cast<frmTables*>(run("mnuSchemaTables"));
    ASSERT_NE(tables, nullptr);
    // Tables are found in the tree by the key "T:" followed by their oid.
    QTreeWidgetItem* node = tables->trvBrowser->Find("T:" + db.psql("SELECT 'parts'::regclass::oid").trimmed());
    ASSERT_NE(node, nullptr);
    tables->trvBrowser->setSelectedItem(node);
    // No mouse click takes place, so the handler is called after the selection is set, and the
    // comment box is read only then.
    tables->trvBrowser_NodeClick(node);
    QApplication::processEvents();
    ASSERT_TRUE(tables->txtComments->isVisible());
    EXPECT_EQ(tables->txtComments->toPlainText(), "the parts we stock");
    EXPECT_GE(lines(tables->txtComments), 3);

    for (const auto& [item, name, box] : {std::tuple{"mnuSchemaViews", "part_names", "txtDefinition"},
                                          std::tuple{"mnuSchemaFunctions", "twice", "txtFunction"}}) {
        SCOPED_TRACE(item);
        // Both windows are handled through their common base, which gives access to the list;
        // another kind of window yields null.
        auto* browser = dynamic_cast<schema::ObjectBrowser*>(run(item));
        ASSERT_NE(browser, nullptr);
        QListWidget* list = browser->list();
        // Matched by its beginning, so an entry may carry more text after the name, such as a
        // function's arguments.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QLatin1String(name))) list->setCurrentRow(i);
        // currentRow() is -1 while no row is current.
        ASSERT_GE(list->currentRow(), 0);
        QApplication::processEvents();
        QWidget* body = browser->findChild<QWidget*>(box);
        QWidget* comments = browser->findChild<QWidget*>("txtComments");
        ASSERT_TRUE(body && comments);
        EXPECT_GE(lines(body), 8);
        EXPECT_GE(lines(comments), 3);
        EXPECT_GT(body->height(), comments->height());
    }
}

// The server's version and compiler, and a language's compiler, longer than their boxes are
// wide: at the browser's opening size the whole text lies inside the box, its end included.
TEST_F(Reach, LongDetailValuesShowWholeAtTheOpeningSize) {
    // Takes the cursor's rectangle at the start and at the end of the text, both relative to the
    // viewport, so wrapped lines and scrolling are accounted for. A start above 0 would be
    // scrolled out of sight; a bottom of 59 is the last that fits a viewport 60 high.
    auto whole = [](QPlainTextEdit* box) {
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        const QRect last = box->cursorRect(end), first = box->cursorRect(QTextCursor(box->document()));
        return first.top() >= 0 && last.bottom() < box->viewport()->height() && last.right() <= box->viewport()->width();
    };
    // Measures the text as one unwrapped line. It guards the check above: a short text would fit
    // in any box and show nothing about wrapping.
    auto wider = [](QPlainTextEdit* box) {
        return box->fontMetrics().horizontalAdvance(box->toPlainText()) > box->viewport()->width();
    };
    for (const char* item : {"mnuSchemaTables", "mnuSchemaIndexes"}) {
        SCOPED_TRACE(item);
        // TreeBrowser is the base both windows share and holds the two boxes read below.
        auto* browser = dynamic_cast<TreeBrowser*>(run(item));
        ASSERT_NE(browser, nullptr);
        QApplication::processEvents();
        for (QPlainTextEdit* box : {browser->txtdbVer, browser->txtCompiler}) {
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_TRUE(box->isVisible());
            EXPECT_TRUE(wider(box)) << "a one-line box would cut " << box->toPlainText().toStdString();
            EXPECT_TRUE(whole(box)) << box->toPlainText().toStdString();
        }
    }
    auto* languages = run("mnuSchemaLanguages");
    ASSERT_NE(languages, nullptr);
    auto* compiler = languages->findChild<QPlainTextEdit*>("txtCompiler");
    ASSERT_NE(compiler, nullptr);
    // modern servers keep no compiler; older ones name one of any length
    compiler->setPlainText("gcc (Debian 12.2.0-14) 12.2.0 with the handler library at /usr/lib/postgresql/lib/plpgsql.so");
    // The new text is laid out before its position is measured.
    QApplication::processEvents();
    EXPECT_TRUE(wider(compiler));
    EXPECT_TRUE(whole(compiler));
}

// Every window of the menus at its opening size: no caption of a label, button or box cut
// short, and no list header narrower than its text.
TEST_F(Reach, CaptionsAndHeadersAreNotCutAtTheOpeningSize) {
    // run() does not return while a window waits in a modal loop, but that loop still fires the
    // timer, which closes the window so the walk can go on.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    closer.start(50);
    // Findings are gathered over all windows and checked once at the end, so a single run lists
    // every cut caption.
    QStringList cut;
    for (const char* item : {"mnuFileChangePassword", "mnuFileOptions", "mnuFilePrinter", "mnuSchemaDatabases", "mnuSchemaTables",
                             "mnuSchemaIndexes", "mnuSchemaViews", "mnuSchemaSequences", "mnuSchemaTriggers", "mnuSchemaFunctions",
                             "mnuSchemaLanguages", "mnuSchemaPrivileges", "mnuSystemTunedb", "mnuSystemUsers", "mnuSystemGroups",
                             "mnuSystemTracking", "mnuToolsSQL", "mnuToolsImport", "mnuToolsMigration", "mnuToolsReports",
                             "mnuUtilitiesrExec", "mnuUtilitiesPsql", "mnuUtilitiesExporters"}) {
        QWidget* window = run(item);
        // With no active child window, as after a modal one was closed, there is nothing to
        // measure.
        if (!window) continue;
        QApplication::processEvents();
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!c->isVisible()) continue;
            // A control without a name is reported by its class.
            const QString where = window->objectName() + "/" + (c->objectName().isEmpty() ? QString(c->metaObject()->className()) : c->objectName());
            // a push button's text needs its own width and the bevel's; a label or a box's
            // caption what it says it needs
            int need = 0;
            QString text;
            // Labels that wrap, show a picture or hold several lines are left out, as the width of
            // one line says nothing about them. Their text stays empty, which the check below
            // skips.
            if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap() && l->pixmap().isNull() && !l->text().contains('\n')) {
                text = l->text();
                need = l->sizeHint().width();
            } else if (auto* p = qobject_cast<QPushButton*>(c)) {
                // Push buttons come before the general button case, which would match them too.
                // The "&" marks the shortcut letter and takes up no width, so it is removed before
                // measuring.
                text = p->text();
                need = p->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 6;
            } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                text = b->text();
                need = b->sizeHint().width();
            }
            // One pixel is forgiven: a push button's text 60 wide needs 66, so a width of 65
            // passes and 64 is reported.
            if (!text.isEmpty() && need > c->width() + 1)
                cut << where + " \"" + text + "\" " + QString::number(need) + ">" + QString::number(c->width());
            // A list's header is a child widget of the list, so it turns up in this same walk;
            // without a model it has no texts to compare.
            if (auto* h = qobject_cast<QHeaderView*>(c); h && h->orientation() == Qt::Horizontal && h->model()) {
                for (int i = 0; i < h->count(); ++i) {
                    // Columns that are hidden or have no width show no header at all.
                    if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
                    const QString t = h->model()->headerData(i, Qt::Horizontal).toString();
                    // The text needs 8 pixels of margin, again with one forgiven: a text 50 wide
                    // passes in a section of 57 and is reported at 56.
                    if (h->sectionSize(i) + 1 < h->fontMetrics().horizontalAdvance(t) + 8)
                        cut << where + " header \"" + t + "\"";
                }
            }
        }
        // Unloaded after measuring, so that the next item's result is not a window left from this
        // one.
        forms::UnloadAll();
        QApplication::processEvents();
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}
