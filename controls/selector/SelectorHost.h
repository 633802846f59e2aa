#pragma once
// What a window that hosts a list selector offers it: the ambient font, the say on changes
// of the bound properties, and the news that a property changed so the window saves it.
// The saved properties themselves travel in a PropertyBag (PropertyBag.h).
#include <QFont>
#include <QString>

class SelectorHost {
public:
    virtual ~SelectorHost() = default;
    // The host window's font, which a selector takes when nothing else was saved for it.
    virtual QFont AmbientFont() const = 0;
    // Asked before "Text" or "Caption" change; false refuses the change.
    virtual bool CanPropertyChange(const QString& name) = 0;
    // A property was assigned through the selector's interface.
    virtual void PropertyChanged(const QString& name) = 0;
};
