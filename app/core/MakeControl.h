#pragma once
// The one way a window's constructor builds a control by hand: created with its own arguments
// (caption, parent, ...), then given its object name (the name tests and the command table find
// it by) and its tool tip (left unset when empty).
#include <QPushButton>
#include <QString>
#include <initializer_list>
#include <utility>

namespace basMisc {

template <class Control, class... Args>
Control* MakeControl(const QString& name, const QString& tip, Args&&... args) {
    auto* c = new Control(std::forward<Args>(args)...);
    c->setObjectName(name);
    if (!tip.isEmpty()) c->setToolTip(tip);
    return c;
}

// One of a window's buttons: its object name, caption, tip and the handler a click runs.
template <class Window>
struct ButtonRow {
    QPushButton*& button;
    const char *name, *caption, *tip;
    void (Window::*handler)();
};

// Builds a window's buttons from one table, each connected to its handler.
template <class Window>
void MakeButtons(Window* window, std::initializer_list<ButtonRow<Window>> buttons) {
    for (const auto& b : buttons) {
        b.button = MakeControl<QPushButton>(QLatin1String(b.name), QLatin1String(b.tip), QLatin1String(b.caption));
        QObject::connect(b.button, &QPushButton::clicked, window, [window, h = b.handler] { (window->*h)(); });
    }
}

} // namespace basMisc
