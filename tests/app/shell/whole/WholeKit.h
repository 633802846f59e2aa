#pragma once
// The program's frame with every window linked, logged on to a database of the test's own, on
// a 1280x900 screen, active, so its keys arrive as a user types them.
#include "Commands.h"
#include "tests/app/shell/frame/FrameKit.h"
#include "platform/forms/Forms.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace wholekit {

struct Whole : ::testing::Test {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"whole"};
    framekit::Frame frame{db};
    frmMain* w = nullptr;

    void SetUp() override {
        framekit::resetGlobals();
        db.psql("CREATE TABLE parts(id int PRIMARY KEY, name text); CREATE VIEW part_names AS SELECT name FROM parts;"
                "COMMENT ON TABLE parts IS 'the parts we stock'");
        frame.start();
        w = frame.w.get();
        w->showNormal();
        w->resize(1280, 900);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override {
        closePopups();
        forms::UnloadAll();
        QApplication::processEvents();
        frame.close();
        framekit::resetGlobals();
    }

    // Where a key typed now goes.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w); }
    static bool popupIs(QWidget* m) {
        return QTest::qWaitFor([m] { return QApplication::activePopupWidget() == m; }, 2000);
    }
    // Escape, as a user leaves a menu and then the menu bar.
    void closePopups() {
        for (int i = 0; i < 10; ++i) {
            if (QWidget* p = QApplication::activePopupWidget()) QTest::keyClick(p, Qt::Key_Escape);
            else if (w && w->menuBar()->activeAction()) QTest::keyClick(w->menuBar(), Qt::Key_Escape);
            else break;
            QApplication::processEvents();
        }
        // the offscreen platform gives the activation back to no window once a popup goes,
        // where a desktop's window manager gives it back to the frame
        if (w && !w->isActiveWindow()) {
            w->activateWindow();
            QTest::qWaitForWindowActive(w);
        }
        if (w && !QApplication::focusWidget()) w->mdiArea->setFocus();
        QApplication::processEvents();
    }
    // A menu opened by its title's Alt+letter, typed where the focus is.
    QMenu* openByAlt(const QString& name) {
        QMenu* m = w->menu(name);
        const QKeySequence key = QKeySequence::mnemonic(m->menuAction()->text());
        QTest::keyClick(focus(), key[0].key(), Qt::AltModifier);
        return popupIs(m) ? m : nullptr;
    }
    // The item reached with the arrow keys and chosen with Enter.
    static bool choose(QMenu* m, QAction* item) {
        for (int i = 0; i < 40 && m->activeAction() != item; ++i) QTest::keyClick(m, Qt::Key_Down);
        if (m->activeAction() != item) return false;
        QTest::keyClick(m, Qt::Key_Return);
        return true;
    }
    QWidget* run(const char* item) {
        commands::Run(QString::fromLatin1(item));
        QApplication::processEvents();
        QMdiSubWindow* sub = w->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
};

inline QMdiSubWindow* frameOf(QWidget* child) { return qobject_cast<QMdiSubWindow*>(child->parentWidget()); }

} // namespace wholekit
