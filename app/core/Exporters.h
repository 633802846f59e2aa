#pragma once
// Finding the installed exporters: every key directly under HKEY_CLASSES_ROOT whose name
// contains "Corvane_Exporter" (letter case included) is created as a ProgID and asked for
// _qvExporter. The start-up and the exporter manager both walk so, each logging in its own way.
#include "platform/err/Err.h"
#include "exporters/interface/_qvExporter.h"
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace basMisc {

using ExporterRef = std::shared_ptr<Stemwyn::_qvExporter>;

struct ExporterWalk {
    // An exporter created; it may read the exporter's members. Should they fail (raise), the
    // exporter is dropped and `failed` is told instead.
    std::function<void(const QString& progId, Stemwyn::_qvExporter& exporter)> loaded;
    // An exporter that could not be created or read: FileNotFound, CannotCreateObject,
    // TypeMismatch, or whatever its members raised.
    std::function<void(const QString& progId, const platform::Error& e)> failed;
};

// Whether a key name is an exporter's ProgID.
bool IsExporterName(const QString& keyName);

// Refills basGlobal::gExporters: the exporters found, in registry order, or one empty
// element when none. Returns how many were stored. Tells every window that follows the list.
int DiscoverExporters(const ExporterWalk& walk);

// Runs `refresh` after every refill of gExporters, for as long as `receiver` lives: a list
// built from the array must follow it, as its slot numbers name other exporters afterwards.
void FollowExporters(QObject* receiver, std::function<void()> refresh);

} // namespace basMisc
