// The About box: its version line, the links' targets, the hover colours of the links, and
// OK, Enter and Esc closing it.
#include "Status.h"
#include "frmAbout.h"
#include "platform/shell/Shell.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A mouse move without buttons, delivered as the window system would (to the widget under the
// mouse, passed up to its parents when it does not track the mouse itself).
void hover(QWidget* w, QPoint at = {2, 2}) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
QStringList colours(frmAbout& a) {
    QStringList out;
    for (QLabel* l : {a.lblEmail, a.lblURL, a.lblGfxEmail, a.lblGfxURL})
        out << (frmAbout::textColour(l) == frmAbout::LightPink ? "pink" : frmAbout::textColour(l) == frmAbout::LightBlue ? "blue" : "other");
    return out;
}
} // namespace

TEST(About, LoadsWithVersionAndColours) {
    basMisc::ClearLogView();
    frmAbout a;
    EXPECT_EQ(a.windowTitle(), "About");
    EXPECT_EQ(a.lblVersion->text(), "Version " + basMisc::ProgramVersion());
    EXPECT_TRUE(a.lblVersion->text().contains(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$")));
    EXPECT_TRUE(a.lblVersion->font().bold());
    EXPECT_TRUE(basMisc::LogViewText().contains("Loading Form: frmAbout"));
    EXPECT_EQ(a.lblBugs->text(), "Please reports any bugs or faults to:");
    EXPECT_EQ(a.palette().color(QPalette::Window), QColor(Qt::black));
    for (QLabel* l : {a.lblVersion, a.lblRights, a.lblBugs, a.lblLiability, a.lblGraphics})
        EXPECT_EQ(frmAbout::textColour(l), frmAbout::LightYellow) << l->objectName().toStdString();
    EXPECT_EQ(colours(a), QStringList({"blue", "blue", "blue", "blue"}));
    EXPECT_TRUE(a.lblEmail->font().underline());
    EXPECT_TRUE(a.txtLicence->isReadOnly());
    EXPECT_TRUE(a.txtLicence->toPlainText().startsWith("MIT License"));
    EXPECT_FALSE(a.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(a.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(About, HoverPaintsLinksPinkUntilTheBackground) {
    frmAbout a;
    a.show();
    ASSERT_EQ(a.childAt(2, 2), nullptr) << "a point of bare background";
    hover(a.lblEmail);
    EXPECT_EQ(colours(a), QStringList({"pink", "blue", "blue", "blue"}));
    hover(a.lblGfxURL);   // straight to another link: both stay pink
    EXPECT_EQ(colours(a), QStringList({"pink", "blue", "blue", "pink"}));
    hover(a.lblBugs);     // other labels and the licence text change nothing
    hover(a.lblRights);
    hover(a.txtLicence->viewport());
    hover(a.cmdOK);
    EXPECT_EQ(colours(a), QStringList({"pink", "blue", "blue", "pink"}));
    hover(&a);            // the window's own background
    EXPECT_EQ(colours(a), QStringList({"blue", "blue", "blue", "blue"}));
    hover(a.lblURL);
    hover(a.lblGfxEmail);
    EXPECT_EQ(colours(a), QStringList({"blue", "pink", "pink", "blue"}));
}

TEST(About, LinksOpenTheirTargets) {
    shell::Recorder shellCalls(shell::ErrNoAssociation);   // nothing handles them: nothing shown
    frmAbout a;
    a.show();
    for (QLabel* l : {a.lblEmail, a.lblURL, a.lblGfxEmail, a.lblGfxURL}) QTest::mouseClick(l, Qt::LeftButton);
    ASSERT_EQ(shellCalls.calls.size(), 4u);
    EXPECT_EQ(shellCalls.calls[0].target, "mailto:" + a.lblEmail->text());
    EXPECT_EQ(shellCalls.calls[1].target, a.lblURL->text());
    EXPECT_EQ(shellCalls.calls[2].target, "mailto:" + a.lblGfxEmail->text());
    EXPECT_EQ(shellCalls.calls[3].target, a.lblGfxURL->text());
    EXPECT_TRUE(a.lblURL->text().startsWith("https://"));
    EXPECT_TRUE(a.isVisible());
}

TEST(About, OkEnterAndEscClose) {
    for (int key : {0, int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        frmAbout a;
        a.show();
        QApplication::setActiveWindow(&a);
        if (key == 0) QTest::mouseClick(a.cmdOK, Qt::LeftButton);
        else QTest::keyClick(&a, Qt::Key(key));
        EXPECT_FALSE(a.isVisible()) << key;
        EXPECT_EQ(a.result(), QDialog::Accepted) << key;
    }
}
