// The details frame stack: one frame shown at a time, none after HideAll, and HideOthers
// leaving the chosen frame as it was.
#include "FrameStack.h"
#include <gtest/gtest.h>

TEST(FrameStack, OneFrameAtATime) {
    FrameStack s;
    auto* a = new QWidget;
    auto* b = new QWidget;
    auto* c = new QWidget;
    for (QWidget* f : {a, b, c}) s.Add(f);
    EXPECT_EQ(s.Visible(), nullptr) << "frames start hidden";
    s.Show(b);
    EXPECT_EQ(s.Visible(), b);
    s.Show(c);
    EXPECT_EQ(s.Visible(), c);
    EXPECT_FALSE(s.IsShown(b));
    s.HideOthers(c);
    EXPECT_EQ(s.Visible(), c) << "the chosen frame keeps its visibility";
    s.HideOthers(a);
    EXPECT_EQ(s.Visible(), nullptr) << "and a hidden one stays hidden";
    s.Show(a);
    s.HideAll();
    EXPECT_EQ(s.Visible(), nullptr);
    EXPECT_EQ(s.Frames().size(), 3);
}
