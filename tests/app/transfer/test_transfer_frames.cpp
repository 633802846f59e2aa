// The transfer windows in the main window's MDI area follow their frame to its least and to a
// large size: nothing of the window cut off by the frame, no blank strip beside it; the type
// map's boxes show the types they hold whole.
#include "AppSession.h"
#include "HelperObjects.h"
#include "ScriptedResponder.h"
#include "frmImport.h"
#include "frmMigration.h"
#include "frmTypeMap.h"
#include "platform/forms/Forms.h"
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {
QString text(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }
}

TEST(TransferFrames, EachWindowFillsItsFrameAtTheLeastAndALargeSize) {
    testenv::ScriptedResponder answers;
    testenv::Session s("transfer_frames");
    basSQL::Chk_HelperObjects();
    QMdiArea area;
    area.resize(1400, 1100);
    area.show();
    forms::setMdiArea(&area);
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"frmImport", [] { return new frmImport; }},
        {"frmMigration", [] { return new frmMigration; }},
        {"frmTypeMap", [] { return new frmTypeMap; }},
    };
    for (const auto& [name, make] : windows) {
        QWidget* w = make();
        forms::Show(w);
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr) << name;
        const QSize border = sub->size() - w->size();
        for (const QSize wanted : {QSize(1, 1), QSize(1200, 1000)}) {
            sub->resize(wanted.expandedTo(sub->minimumSizeHint()).expandedTo(sub->minimumSize()).boundedTo(sub->maximumSize()));
            QApplication::processEvents();
            EXPECT_EQ(text(sub->size() - w->size()), text(border)) << name << " in a frame of " << text(sub->size()).toStdString();
            if (wanted.width() == 1)
                for (QComboBox* box : w->findChildren<QComboBox*>())
                    if (box->isVisibleTo(w) && !box->currentText().isEmpty())
                        EXPECT_GE(box->width() - 24, box->fontMetrics().horizontalAdvance(box->currentText()))
                            << name << " cuts " << box->currentText().toStdString();
        }
        forms::Unload(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    forms::setMdiArea(nullptr);
}
