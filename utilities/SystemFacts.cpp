/*
 * Gathers facts about the running machine from uname, getrlimit and the text files that the kernel
 * and the distribution publish under /proc, /sys, /etc and /usr/lib. File contents come in through
 * readText, which turns an unreadable file into empty text, so the parsers simply find nothing.
 * Kernel and memory facts answer with no value on failure, while the others give an empty list or
 * string. No state is kept, so each call reads the current values.
 */
#include "SystemFacts.h"
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <sys/resource.h>
#include <sys/utsname.h>

namespace ostrel {

namespace {

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// "MemTotal:  16314412 kB" lines into bytes by name.
QHash<QString, quint64> kbTable(const QString& path) {
    QHash<QString, quint64> t;
    for (const QString& line : readText(path).split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QStringList parts = line.mid(colon + 1).simplified().split(QLatin1Char(' '));
        bool ok = false;
        const quint64 n = parts.value(0).toULongLong(&ok);
        if (!ok) continue;
        // The kernel's kB means 1024 bytes: 16314412 kB is stored as 16705957888.
        t.insert(line.left(colon).trimmed(), parts.value(1) == QLatin1String("kB") ? n * 1024 : n);
    }
    return t;
}

// The user part of the address space: the process's limit when it has one, else the
// width the architecture gives user programs.
quint64 addressSpace() {
    struct rlimit rl {};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) return quint64(rl.rlim_cur);
#if defined(__x86_64__)
    return quint64(1) << 47;
#elif defined(__aarch64__)
    return quint64(1) << 48;
#else
    return sizeof(void*) == 8 ? (quint64(1) << 47) : (quint64(1) << 31);
#endif
}

// Mount table fields escape blanks and the like as \ooo.
QString unescapeMountField(const QString& s) {
    QString r;
    for (int i = 0; i < s.size(); ++i) {
        // "\040" is octal for 32, a blank. Adding 3 below and the loop's own step pass all four
        // characters; a backslash not followed by an octal number stays.
        if (s[i] == QLatin1Char('\\') && i + 3 < s.size()) {
            bool ok = false;
            const int code = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) { r += QChar(code); i += 3; continue; }
        }
        r += s[i];
    }
    return r;
}

} // namespace

std::optional<KernelFacts> kernel() {
    struct utsname u {};
    if (uname(&u) != 0) return std::nullopt;
    return KernelFacts{QString::fromLocal8Bit(u.sysname), QString::fromLocal8Bit(u.release),
                       QString::fromLocal8Bit(u.machine)};
}

QString distributionName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const QString text = readText(QString::fromLatin1(path));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("PRETTY_NAME="))) continue;
            QString v = line.mid(12).trimmed();
            if (v.size() >= 2 && (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))) && v.endsWith(v[0]))
                v = v.mid(1, v.size() - 2);
            return v;
        }
        // The second path serves when the first is missing or empty; a first file without a
        // PRETTY_NAME line ends the search.
        if (!text.isEmpty()) return {};
    }
    return {};
}

QList<Processor> processors() {
    QList<Processor> list;
    const QString text = readText(QStringLiteral("/proc/cpuinfo"));
    for (const QString& block : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QHash<QString, QString> f;
        for (const QString& line : block.split(QLatin1Char('\n'))) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0) f.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
        // Some ARM kernels append a block about the board, which has no processor number and must
        // not be counted.
        if (!f.contains(QStringLiteral("processor"))) continue;
        Processor p;
        bool ok = false;
        const double mhz = f.value(QStringLiteral("cpu MHz")).toDouble(&ok);
        if (ok) p.mhz = mhz;
        else {
            const QString id = f.value(QStringLiteral("processor"));
            // cpuinfo_max_freq is in kHz, so 2400000 becomes 2400 MHz. It is the top speed, not
            // the current one.
            const double khz = readText(QStringLiteral("/sys/devices/system/cpu/cpu%1/cpufreq/cpuinfo_max_freq").arg(id))
                                   .trimmed().toDouble(&ok);
            if (ok) p.mhz = khz / 1000.0;
        }
        // The x86 names come first, with the ARM ones as fallback when the key is absent.
        p.vendor = f.value(QStringLiteral("vendor_id"), f.value(QStringLiteral("CPU implementer")));
        p.family = f.value(QStringLiteral("cpu family"), f.value(QStringLiteral("CPU architecture")));
        p.model = f.value(QStringLiteral("model"), f.value(QStringLiteral("CPU part")));
        p.stepping = f.value(QStringLiteral("stepping"), f.value(QStringLiteral("CPU revision")));
        list << p;
    }
    return list;
}

std::optional<Memory> memory() {
    const auto info = kbTable(QStringLiteral("/proc/meminfo"));
    // Without MemTotal the table is taken as unreadable; a missing swap entry merely counts as 0.
    if (!info.contains(QStringLiteral("MemTotal"))) return std::nullopt;
    Memory m;
    m.totalPhysical = info.value(QStringLiteral("MemTotal"));
    // Older kernels do not report MemAvailable; MemFree, which leaves out reclaimable cache, takes
    // its place.
    m.availablePhysical = info.value(QStringLiteral("MemAvailable"), info.value(QStringLiteral("MemFree")));
    m.totalSwap = info.value(QStringLiteral("SwapTotal"));
    m.freeSwap = info.value(QStringLiteral("SwapFree"));
    m.totalVirtual = addressSpace();
    const quint64 used = kbTable(QStringLiteral("/proc/self/status")).value(QStringLiteral("VmSize"));
    // The numbers are unsigned, so the test keeps a use above the limit from wrapping round to a
    // huge value.
    m.availableVirtual = used < m.totalVirtual ? m.totalVirtual - used : 0;
    return m;
}

QList<Mount> mounts() {
    QList<Mount> list;
    for (const QString& line : readText(QStringLiteral("/proc/self/mounts")).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() < 3) continue;
        // Unescaping comes after the split, since a blank restored earlier would cut a path in
        // two.
        list << Mount{unescapeMountField(f[0]), unescapeMountField(f[1]), f[2]};
    }
    return list;
}

QString firmwareFact(const QString& name) {
    // Sysfs ends the text with a line break, which trimmed() takes off.
    return readText(QStringLiteral("/sys/class/dmi/id/") + name).trimmed();
}

} // namespace ostrel
