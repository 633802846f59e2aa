#pragma once
// The one way a window's constructor builds a control by hand: created with its own arguments
// (caption, parent, ...), then given its object name (the name tests and the command table find
// it by) and its tool tip (left unset when empty).
#include <QString>
#include <utility>

namespace basMisc {

template <class Control, class... Args>
Control* MakeControl(const QString& name, const QString& tip, Args&&... args) {
    auto* c = new Control(std::forward<Args>(args)...);
    c->setObjectName(name);
    if (!tip.isEmpty()) c->setToolTip(tip);
    return c;
}

} // namespace basMisc
