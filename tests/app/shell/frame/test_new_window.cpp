// A window added in a folder of its own, with only its registration file, is reachable from
// its menu item, its side-bar item and its popup menu, all enabled.
#include "Commands.h"
#include "FrameKit.h"
#include "platform/forms/Forms.h"
#include "platform/sidebar/SideBar.h"
#include "probe/frmProbe.h"
#include <QMenu>
#include <gtest/gtest.h>

using namespace framekit;

TEST(NewWindow, RegisteredInItsOwnFolderAndEnabledWithoutEditingTheFrame) {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"frame_newwindow"};
    resetGlobals();
    Frame frame{db};
    frame.start();
    frmMain& w = *frame.w;
    ASSERT_TRUE(w.menuItem("mnuSchemaLanguages")->isEnabled());
    EXPECT_TRUE(w.sbMain->ItemEnabled("Languages"));
    QAction* refresh = w.mnuCTXLanguages->findChild<QAction*>("mnuCTXLanguages_Refresh");
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_FALSE(w.mnuCTXLanguages->findChild<QAction*>("mnuCTXLanguages_Drop")->isEnabled());

    w.menuItem("mnuSchemaLanguages")->trigger();
    auto* probe = qobject_cast<frmProbe*>(forms::FindByName("frmProbe"));
    ASSERT_NE(probe, nullptr);
    w.sbMain_FolderItemClick("Languages");   // the one instance, brought to the front
    EXPECT_EQ(forms::Forms().count(probe), 1);
    refresh->trigger();
    EXPECT_EQ(probe->refreshed, 1);
    forms::UnloadAll();
    resetGlobals();
}
