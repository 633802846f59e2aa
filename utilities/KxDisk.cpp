// KxUtils::GetDiskInfo: a mounted file system in the drive record. "C" stands for the root
// file system; any other mount point is named by its path ("/home").
#include "KxUtils.h"
#include "SizeText.h"
#include "SystemFacts.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sys/statvfs.h>

namespace {

// The file system type is tested before the device, because network and memory mounts have no node
// under /dev to look up. Other mounts without such a node get an empty type.
QString volumeType(const ostrel::Mount& m) {
    static const QSet<QString> network{
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs"), QStringLiteral("9p"),
        QStringLiteral("davfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("lustre")};
    if (network.contains(m.fsType)) return QStringLiteral("Network");
    if (m.fsType == QLatin1String("iso9660") || m.fsType == QLatin1String("udf")) return QStringLiteral("CD-ROM");
    if (m.fsType == QLatin1String("tmpfs") || m.fsType == QLatin1String("ramfs")) return QStringLiteral("RAM Disk");
    if (!m.device.startsWith(QLatin1String("/dev/"))) return QString();
    // A partition's own entry has no "removable" flag; its disk's has.
    const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(QFileInfo(m.device).canonicalFilePath()).fileName())
                            .canonicalFilePath();
    // The first "removable" file that opens decides. For /dev/sda1 the entry resolves to a folder
    // sda1 inside sda; the partition's folder has no such file, so the one in sda is read.
    for (const QString& dir : {sys, QFileInfo(sys).absolutePath()}) {
        QFile f(dir + QStringLiteral("/removable"));
        if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed() == "1" ? QStringLiteral("Removable") : QStringLiteral("Fixed");
    }
    return QStringLiteral("Fixed");
}

// The file system label, as udev lists it.
QString volumeLabel(const QString& device) {
    const QString target = QFileInfo(device).canonicalFilePath();
    // A device name that is no existing path resolves to an empty text. Without this return, a
    // dangling link in the label folder, which also resolves to empty, would count as a match.
    if (target.isEmpty()) return {};
    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    // QDir::System is needed because the links lead to device nodes, which a listing of plain
    // files leaves out.
    for (const QFileInfo& link : labels.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.canonicalFilePath() != target) continue;
        QString name = link.fileName();
        // The link name carries special characters as \x and two hex digits, four characters in
        // all, so "My\x20Disk" is turned back into "My Disk".
        static const QRegularExpression hex(QStringLiteral("\\\\x([0-9a-fA-F]{2})"));
        QRegularExpressionMatch m;
        while ((m = hex.match(name)).hasMatch()) name.replace(m.capturedStart(), 4, QChar(m.captured(1).toUInt(nullptr, 16)));
        return name;
    }
    return {};
}

} // namespace

// Finds the mount for the given name first, then fills the record from it. An exception on the way
// is swallowed, and the caller gets the fields filled so far.
KxUtils::DiskInfo KxUtils::GetDiskInfo(const QString& DriveLetter) const {
    DiskInfo d;
    try {
        QString root;
        if (DriveLetter.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) root = QStringLiteral("/");
        else if (DriveLetter.startsWith(QLatin1Char('/'))) root = QDir::cleanPath(DriveLetter);

        std::optional<ostrel::Mount> mount;
        if (!root.isEmpty())
            for (const auto& m : ostrel::mounts())
                if (m.point == root) mount = m;   // the last mount on a point is the one in use
        // Returning here leaves the size fields unset, which separates an unknown drive from one
        // whose size is 0.
        if (!mount) {
            d.VolumeType = QStringLiteral("Invalid Drive");
            return d;
        }
        d.VolumeType = volumeType(*mount);
        d.RootPath = root;

        struct statvfs vfs {};
        quint64 total = 0, free = 0;
        // If the call fails, the type and path stay in the record and both sizes are reported as
        // 0.
        if (statvfs(QFile::encodeName(root).constData(), &vfs) == 0) {
            d.VolumeName = volumeLabel(mount->device);
            d.FileSystemType = mount->fsType;
            // Only the low 32 bits of the file system id are kept, and they are read as signed, so
            // the serial can be negative.
            d.VolumeSerial = qint32(quint32(vfs.f_fsid));
            d.MaxFileNameLength = qint32(vfs.f_namemax);
            // Blocks are counted in units of f_frsize, not f_bsize: 1000 blocks of 4096 bytes give
            // 4096000. Widening before the multiplication keeps large volumes from overflowing
            // where the count type is 32 bits wide.
            total = quint64(vfs.f_blocks) * vfs.f_frsize;
            free = quint64(vfs.f_bfree) * vfs.f_frsize;   // all free bytes, not only the caller's share
        }
        // The raw sizes stay whole byte counts; only the copies passed to formatSize become
        // floating point.
        d.SizeTotalRaw = QVariant::fromValue<qulonglong>(total);
        d.SizeFreeRaw = QVariant::fromValue<qulonglong>(free);
        const auto [tv, tu] = ostrel::formatSize(double(total));
        const auto [fv, fu] = ostrel::formatSize(double(free));
        d.SizeTotalVal = tv;
        d.SizeTotalUnit = tu;
        d.SizeFreeVal = fv;
        d.SizeFreeUnit = fu;
    } catch (...) {
    }
    return d;
}
