// KxUtils inventory members: processors, operating system, memory and firmware from the
// running system; installed software and other programs' windows, which this platform does
// not keep in any such list, come back empty.
#include "KxUtils.h"
#include "SizeText.h"
#include "SystemFacts.h"

namespace {

const QString kUnknown = QStringLiteral("Unknown");

QString orUnknown(const QString& s) { return s.isEmpty() ? kUnknown : s; }

QString sizeText(quint64 bytes) {
    const auto [value, unit] = ostrel::formatSize(double(bytes));
    return value + unit;
}

} // namespace

// No system-wide register of installed programs exists here (package managers each keep
// their own), so the list has no elements.
QStringList KxUtils::GetSoftwareList() const { return {}; }

// Other programs' windows cannot be listed here (the window system keeps them to itself),
// so no handle names a window: the list is empty and KillProcess answers "not a window".
QList<KxUtils::ProcessList> KxUtils::GetProcessList(qint32 hWnd) const { return {}; }

qint16 KxUtils::KillProcess(qint32 TargetHwnd) const { return 1; }

QList<KxUtils::CPUInfo> KxUtils::GetCPUInfo() const {
    QList<CPUInfo> list;
    try {
        const auto k = ostrel::kernel();
        for (const auto& p : ostrel::processors()) {
            CPUInfo c;
            c.Speed = (p.mhz ? QStringLiteral("%1").arg(qRound64(*p.mhz), 3, 10, QLatin1Char('0')) : kUnknown)
                      + QStringLiteral("MHz");
            if (!p.family.isEmpty())
                c.Identifier = QStringLiteral("%1 Family %2 Model %3 Stepping %4")
                                   .arg(k ? k->machine : QString(), p.family, orUnknown(p.model), orUnknown(p.stepping));
            c.Identifier = orUnknown(c.Identifier);
            c.VendorID = orUnknown(p.vendor);
            c.MMXIdentifier = kUnknown;   // no such record here
            list << c;
        }
    } catch (...) {
    }
    return list;
}

KxUtils::OSInfo KxUtils::GetOSInfo() const {
    OSInfo o;
    o.Platform = WinName();
    o.Version = WinVer();
    o.Build = WinBuild();
    o.Info = WinInfo();
    // Registered owner, organisation, product id and product key have no counterpart.
    o.RegName = o.RegCompany = o.ProductID = o.ProductKey = kUnknown;
    return o;
}

KxUtils::MemoryInfo KxUtils::GetMemoryInfo() const {
    MemoryInfo m;
    try {
        const auto mem = ostrel::memory().value_or(ostrel::Memory{});
        m.TotalPhysical = sizeText(mem.totalPhysical);
        m.AvailablePhysical = sizeText(mem.availablePhysical);
        m.TotalPageFile = sizeText(mem.totalSwap);
        m.AvailablePageFile = sizeText(mem.freeSwap);
        m.TotalVirtual = sizeText(mem.totalVirtual);
        m.AvailableVirtual = sizeText(mem.availableVirtual);
    } catch (...) {
    }
    return m;
}

KxUtils::SystemInfo KxUtils::GetSystemInfo() const {
    SystemInfo s;
    try {
        const auto k = ostrel::kernel();
        s.Architecture = orUnknown(k ? k->machine : QString());
        s.BiosVendor = orUnknown(ostrel::firmwareFact(QStringLiteral("bios_vendor")));
        s.BiosDate = orUnknown(ostrel::firmwareFact(QStringLiteral("bios_date")));
        s.BiosVersion = orUnknown(ostrel::firmwareFact(QStringLiteral("bios_version")));
    } catch (...) {
        s.Architecture = s.BiosVendor = s.BiosDate = s.BiosVersion = kUnknown;
    }
    return s;
}
