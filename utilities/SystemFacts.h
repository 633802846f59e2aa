#pragma once
// Readings of the running Linux system that stand in for the platform's own records: the
// kernel (uname), the distribution (/etc/os-release), processors (/proc/cpuinfo), memory
// (/proc/meminfo, /proc/self/status), mounted file systems (/proc/self/mounts, statvfs) and
// firmware (/sys/class/dmi/id). Each call reads anew.
#include <QList>
#include <QString>
#include <optional>

namespace ostrel {

struct KernelFacts {
    QString sysname, release, machine;
};
std::optional<KernelFacts> kernel();
// PRETTY_NAME of /etc/os-release (or /usr/lib/os-release), "" when neither says.
QString distributionName();

struct Processor {
    std::optional<double> mhz;
    QString vendor, family, model, stepping;
};
QList<Processor> processors();

struct Memory {
    quint64 totalPhysical = 0, availablePhysical = 0, totalSwap = 0, freeSwap = 0;
    quint64 totalVirtual = 0, availableVirtual = 0;
};
std::optional<Memory> memory();

struct Mount {
    QString device, point, fsType;
};
QList<Mount> mounts();

// A line of /sys/class/dmi/id/<name>, trimmed; "" when unreadable.
QString firmwareFact(const QString& name);

} // namespace ostrel
