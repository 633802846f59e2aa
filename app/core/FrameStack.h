#pragma once
// Details frames lying on top of each other at one place beside a browser's tree or list: at
// most one is visible, and which one tells what kind of object the details belong to. A frame
// can also be left hidden with the others (a browser hides them all before it refreshes).
#include <QList>
#include <QWidget>

class QGridLayout;

class FrameStack : public QWidget {
    Q_OBJECT
public:
    explicit FrameStack(QWidget* parent = nullptr);

    // Places a frame on the stack, hidden.
    void Add(QWidget* frame);
    const QList<QWidget*>& Frames() const { return m_frames; }

    // Shows the frame and hides every other.
    void Show(QWidget* frame);
    // Hides every frame but this one, whose visibility stays as it was.
    void HideOthers(QWidget* frame);
    void HideAll();
    // The frame shown, or nullptr when none is.
    QWidget* Visible() const;
    bool IsShown(const QWidget* frame) const;

private:
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_frames;
};
