// The program driven by the keyboard alone: every menu title opens by its Alt+letter at the
// frame (the frame's "&SQL" button shares Schema's letter), F10 and a lone Alt enter the menu
// bar from every kind of window while a child window's own letters stay its own, Ctrl+F4
// closes the active child, and a walk from a fresh start opens each window of the File,
// Schema, System, Tools and Utilities menus by Alt+letter and the arrow keys.
#include "MainCommands.h"
#include "WholeKit.h"
#include "frmComments.h"
#include "platform/forms/WindowList.h"
#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <iostream>

using namespace wholekit;

namespace {
using Keyboard = Whole;

QWidget* firstInput(QWidget* window) {
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) return c;
    return window;
}
} // namespace

TEST_F(Keyboard, EachMenuTitleOpensByItsAltLetterAtTheFrame) {
    ASSERT_EQ(w->cmdSQL->text(), "&SQL");
    for (const basMisc::TopMenu& top : basMisc::MainMenus()) {
        SCOPED_TRACE(top.name);
        QMenu* m = openByAlt(QString::fromLatin1(top.name));
        EXPECT_NE(m, nullptr);
        closePopups();
    }
    // with the focus on the frame's own button too
    w->cmdSQL->setFocus();
    EXPECT_NE(openByAlt("mnuSchema"), nullptr);
    closePopups();
    EXPECT_TRUE(w->mdiArea->subWindowList().isEmpty()) << "the SQL button was not pressed";
}

TEST_F(Keyboard, F10AndALoneAltEnterTheMenuBarFromEveryKindOfWindow) {
    QMenu* file = w->menu("mnuFile");
    // a browser, a tree browser, an SQL window, a grid, a dialog and an editor
    for (const char* item : {"mnuSchemaViews", "mnuSchemaTables", "mnuToolsSQL", "mnuSystemUsers", "mnuSystemTunedb", "comments"}) {
        SCOPED_TRACE(item);
        QWidget* child = nullptr;
        if (QString(item) == "comments") {
            basGlobal::gCommentOID = db.psql("SELECT 'parts'::regclass::oid").trimmed().toLongLong();
            basGlobal::gCommentForm = "frmTables";
            child = frmComments::Open();
            QApplication::processEvents();
        } else {
            child = run(item);
        }
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(w->mdiArea->activeSubWindow(), frameOf(child));
        firstInput(child)->setFocus();
        QTest::keyClick(focus(), Qt::Key_F10);
        EXPECT_TRUE(popupIs(file)) << "F10 in " << child->objectName().toStdString();
        closePopups();
        firstInput(child)->setFocus();
        QTest::keyPress(focus(), Qt::Key_Alt);
        QTest::keyRelease(focus(), Qt::Key_Alt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->menuBar()->activeAction() == file->menuAction(); }, 2000))
            << "Alt in " << child->objectName().toStdString();
        closePopups();
        // Alt with another key is that key's, not the bar's
        QTest::keyPress(focus(), Qt::Key_Alt);
        QTest::keyClick(focus(), Qt::Key_Right, Qt::AltModifier);
        QTest::keyRelease(focus(), Qt::Key_Alt);
        QApplication::processEvents();
        EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
        closePopups();
    }
}

TEST_F(Keyboard, AnActiveChildsButtonsKeepTheirLetters) {
    QWidget* browser = run("mnuSchemaTables");
    ASSERT_NE(browser, nullptr);
    // Re&fresh and View Da&ta share File's and Tools' letters
    for (const char* name : {"cmdRefresh", "cmdData"}) {
        SCOPED_TRACE(name);
        auto* b = browser->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr);
        int pressed = 0;
        const auto c = QObject::connect(b, &QAbstractButton::clicked, [&] { ++pressed; });
        firstInput(browser)->setFocus();
        const QKeySequence key = QKeySequence::mnemonic(b->text());
        QTest::keyClick(focus(), key[0].key(), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, 2000));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QObject::disconnect(c);
        closePopups();
        forms::Show(browser);
    }
    // a letter no button of it has opens the menu
    firstInput(browser)->setFocus();
    EXPECT_NE(openByAlt("mnuSchema"), nullptr);
}

TEST_F(Keyboard, CtrlF4ClosesTheActiveChildMaximisedOrNot) {
    QPointer<QWidget> views = run("mnuSchemaViews");
    QPointer<QWidget> sql = run("mnuToolsSQL");
    ASSERT_TRUE(views && sql);
    firstInput(sql)->setFocus();
    QTest::keyClick(focus(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sql.isNull(); }, 2000));
    ASSERT_TRUE(views);
    forms::Show(views);
    frameOf(views)->showMaximized();
    QApplication::processEvents();
    firstInput(views)->setFocus();
    QTest::keyClick(focus(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return views.isNull(); }, 2000));
}

// From a fresh start, each item of the five menus by Alt+letter, the arrow keys and Enter.
// The windows it opened are printed (and named below); the items that ask first are answered
// No, so Select db, Vacuum and Analyze open nothing.
TEST_F(Keyboard, WalkOpensEachWindowOfTheMenus) {
    const std::map<QString, QString> expected = {
        {"mnuFileChangePassword", "frmPassword"}, {"mnuFileOptions", "frmOptions"}, {"mnuFilePrinter", "frmPrinter"},
        {"mnuSchemaDatabases", "frmDatabases"}, {"mnuSchemaTables", "frmTables"}, {"mnuSchemaIndexes", "frmIndexes"},
        {"mnuSchemaViews", "frmViews"}, {"mnuSchemaSequences", "frmSequences"}, {"mnuSchemaTriggers", "frmTriggers"},
        {"mnuSchemaFunctions", "frmFunctions"}, {"mnuSchemaLanguages", "frmLanguages"}, {"mnuSchemaPrivileges", "frmPrivileges"},
        {"mnuSystemTunedb", "frmTunedb"}, {"mnuSystemUsers", "frmUsers"}, {"mnuSystemGroups", "frmGroups"},
        {"mnuSystemTracking", "frmTracking"}, {"mnuToolsSQL", "frmSQL"}, {"mnuToolsImport", "frmImport"},
        {"mnuToolsMigration", "frmMigration"}, {"mnuToolsReports", "frmReportManager"}, {"mnuUtilitiesrExec", "frmRexec"},
        {"mnuUtilitiesPsql", "frmPsql"}, {"mnuUtilitiesExporters", "frmExporters"},
    };
    const QStringList asking = {"mnuSelectdb", "mnuSystemVacuum", "mnuSystemAnalyze"};
    // a window that would wait in a modal loop of its own is closed once it shows
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    closer.start(50);
    QStringList opened;
    for (const char* menu : {"mnuFile", "mnuSchema", "mnuSystem", "mnuTools", "mnuUtilities"}) {
        for (const basMisc::MenuCommand& c : basMisc::MenuCommands()) {
            const QString item = QString::fromLatin1(c.item);
            if (qstrcmp(c.menu, menu) != 0 || QLatin1String(c.caption) == QLatin1String("-") || item == "mnuFileExit") continue;
            SCOPED_TRACE(item.toStdString());
            answers.answers.clear();
            if (asking.contains(item)) answers.answers.push_back(ui::vbNo);
            const QList<QWidget*> before = forms::ChildWindows();
            QMenu* m = openByAlt(QString::fromLatin1(menu));
            ASSERT_NE(m, nullptr);
            ASSERT_TRUE(choose(m, w->menuItem(item)));
            QApplication::processEvents();
            QStringList fresh;
            for (QWidget* x : forms::ChildWindows())
                if (!before.contains(x)) fresh << x->objectName();
            opened << item + " -> " + (fresh.isEmpty() ? QString("(no window)") : fresh.join(","));
            if (expected.count(item)) EXPECT_EQ(fresh, QStringList(expected.at(item)));
            else EXPECT_TRUE(fresh.isEmpty());
            closePopups();
            forms::UnloadAll();
            QApplication::processEvents();
        }
    }
    for (const QString& line : opened) std::cout << "walk: " << line.toStdString() << "\n";
}
