// The number of a new SQL window, from the captions of the loaded windows: the lowest one in
// no window's caption; a closed window's number becomes free again.
#include "SqlWindowNumber.h"
#include "platform/forms/Forms.h"
#include <QApplication>
#include <gtest/gtest.h>

TEST(SqlWindowNumber, LowestNumberNoWindowHas) {
    struct Case { QStringList captions; int next; };
    const Case cases[] = {
        {{}, 1},
        {{"Corvane - demo"}, 1},
        {{"Corvane", "SQL - 1", "SQL - 2"}, 3},
        {{"SQL - 1 (Edited)", "SQL - 2 (/home/u/query.sql)"}, 3},
        {{"SQL - 2", "SQL - 3"}, 1},               // window 1 closed: its number is free
        {{"SQL - 2", "SQL - 1"}, 3},               // never a number already in use
        {{"SQL - 1", "Tables", "SQL - 2 (Edited)", "SQL - 3"}, 4},
        {{"SQL - 1(x)"}, 2},                       // a mark without a blank still reads its number
        {{"SQL -1", "sql - 1"}, 1},                // not SQL windows
        {{"SQL - ", "SQL - abc"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(basMisc::NextSQLWindowNumber(c.captions), c.next) << c.captions.join(" | ").toStdString();
}

TEST(SqlWindowNumber, CaptionsOfTheLoadedWindowsInLoadOrder) {
    auto* a = new QWidget;
    a->setWindowTitle("SQL - 1");
    auto* b = new QWidget;
    b->setWindowTitle("SQL - 2 (Edited)");
    forms::Load(a);
    forms::Load(b);
    EXPECT_EQ(basMisc::LoadedWindowCaptions(), QStringList({"SQL - 1", "SQL - 2 (Edited)"}));
    EXPECT_EQ(basMisc::NextSQLWindowNumber(basMisc::LoadedWindowCaptions()), 3);
    forms::Unload(a);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(basMisc::NextSQLWindowNumber(basMisc::LoadedWindowCaptions()), 1);
    forms::UnloadAll();
}
