#include "FrameStack.h"
#include <QGridLayout>

FrameStack::FrameStack(QWidget* parent) : QWidget(parent) {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void FrameStack::Add(QWidget* frame) {
    if (!frame || m_frames.contains(frame)) return;
    m_frames << frame;
    m_grid->addWidget(frame, 0, 0);   // every frame in the same cell: one place for all
    frame->hide();
}

void FrameStack::Show(QWidget* frame) {
    HideOthers(frame);
    if (frame && m_frames.contains(frame)) frame->show();
}

void FrameStack::HideOthers(QWidget* frame) {
    for (QWidget* f : m_frames)
        if (f != frame) f->hide();
}

void FrameStack::HideAll() { HideOthers(nullptr); }

// isHidden rather than isVisible: the answer holds while the window itself is not on screen.
bool FrameStack::IsShown(const QWidget* frame) const { return frame && m_frames.contains(const_cast<QWidget*>(frame)) && !frame->isHidden(); }

QWidget* FrameStack::Visible() const {
    for (QWidget* f : m_frames)
        if (!f->isHidden()) return f;
    return nullptr;
}
