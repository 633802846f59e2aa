#include "HiveStore.h"
#include "RegFormat.h"
#include "platform/err/Err.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry::detail {

namespace {

// What identifies one version of a file: a write renames a new file in, so the inode changes;
// a hand edit in place changes the time or the size.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
    return Stamp{st.st_dev, st.st_ino, st.st_size,
                 qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

struct Snapshot {
    bool exists = false;   // a file is there
    bool damaged = false;  // it is there but could not be read or parsed
    Stamp stamp;
    std::shared_ptr<const KeyNode> root;
};

struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const KeyNode> root;
    bool damaged = false;
};

std::mutex g_cacheLock;
QHash<QString, CacheEntry> g_cache;

std::shared_ptr<const KeyNode> emptyTree() {
    static const auto empty = std::make_shared<const KeyNode>();
    return empty;
}

void reportDamage(const QString& file, const QString& why) {
    platform::logDiagnostic(QStringLiteral("Registry file %1 is damaged or unreadable (%2); it is read as empty "
                                           "and will be kept beside the hive before it is next written.")
                                .arg(file, why));
}

bool readAll(int fd, QByteArray& out) {
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, n);
    }
}

// Reads the file, using the cache when the file is the one cached. Every damaged version
// is reported once per process, when it is first seen.
Snapshot load(Hive hive, const QString& file) {
    Snapshot s;
    const QByteArray native = QFile::encodeName(file);
    // Without blocking: a FIFO or a device in the hive's place must not hang the start; only a
    // regular file is read below.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) { s.root = emptyTree(); return s; }
        struct stat st {};
        s.exists = true;
        s.damaged = true;
        s.root = emptyTree();
        if (::stat(native.constData(), &st) == 0) s.stamp = stampOf(st);
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        std::lock_guard l(g_cacheLock);
        auto it = g_cache.find(file);
        if (it == g_cache.end() || !(it->stamp == s.stamp) || !it->damaged) {
            g_cache.insert(file, CacheEntry{s.stamp, s.root, true});
            reportDamage(file, why);
        }
        return s;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        s.root = emptyTree();
        return s;
    }
    s.exists = true;
    s.stamp = stampOf(st);
    {
        std::lock_guard l(g_cacheLock);
        auto it = g_cache.find(file);
        if (it != g_cache.end() && it->stamp == s.stamp) {
            ::close(fd);
            s.root = it->root;
            s.damaged = it->damaged;
            return s;
        }
    }
    QByteArray bytes;
    QString why;
    std::shared_ptr<const KeyNode> root;
    if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("not a regular file");
    } else if (!readAll(fd, bytes)) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        ParseResult parsed = parseHive(bytes, hive);
        if (parsed.root) root = std::shared_ptr<const KeyNode>(std::move(parsed.root));
        else why = parsed.error;
    }
    ::close(fd);
    s.damaged = !root;
    s.root = root ? root : emptyTree();
    std::lock_guard l(g_cacheLock);
    g_cache.insert(file, CacheEntry{s.stamp, s.root, s.damaged});
    if (s.damaged) reportDamage(file, why);
    return s;
}

// Keeps a damaged file beside the hive under a name of its own, without needing to read it.
bool keepDamaged(const QString& file) {
    const QString base = file + QStringLiteral(".corrupt-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QLatin1Char('-') + QString::number(n);
    const QByteArray from = QFile::encodeName(file), to = QFile::encodeName(target);
    bool kept = ::link(from.constData(), to.constData()) == 0;
    if (!kept) kept = ::rename(from.constData(), to.constData()) == 0;
    if (kept) platform::logDiagnostic(QStringLiteral("Registry file %1 was damaged; kept as %2.").arg(file, target));
    else platform::logDiagnostic(QStringLiteral("Registry file %1 is damaged and could not be kept aside; "
                                                "it is left unchanged.").arg(file));
    return kept;
}

bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Writes a temporary file beside the hive and renames it over, so readers see the old file
// or the new one, never a half-written one.
bool replaceFile(const QString& file, const QByteArray& data) {
    const QByteArray tmpl = QFile::encodeName(file + QStringLiteral(".tmp-XXXXXX"));
    QByteArray name = tmpl;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(name.constData(), QFile::encodeName(file).constData()) == 0;
    if (!ok) ::unlink(name.constData());
    return ok;
}

// A writer killed between creating its temporary file and renaming it leaves the file behind.
// Only a writer holding the hive's lock has one, so once we hold it every such file is stale.
void removeStaleTemporaries(const QString& file) {
    const QFileInfo hive(file);
    const QString prefix = hive.fileName() + QStringLiteral(".tmp-");
    QDir dir = hive.absoluteDir();
    for (const QString& name : dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() != prefix.size() + 6) continue;
        if (dir.remove(name)) platform::logDiagnostic(QStringLiteral("Registry file %1 left by an interrupted write was removed.").arg(dir.filePath(name)));
    }
}

class FileLock {
public:
    explicit FileLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) { ::close(m_fd); m_fd = -1; return; }
        }
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd);   // closing releases the lock
    }
    bool held() const { return m_fd >= 0; }
private:
    int m_fd = -1;
};

} // namespace

std::shared_ptr<const KeyNode> readHive(Hive hive) {
    if (!isStored(hive)) return emptyTree();
    return load(hive, hiveFile(hive)).root;
}

bool modifyHive(Hive hive, const std::function<bool(KeyNode& root)>& change) {
    if (!isStored(hive)) return false;
    const QString file = hiveFile(hive);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) return false;
        ::chmod(QFile::encodeName(folder).constData(), 0700);   // settings are the user's own
    }

    FileLock lock(file + QStringLiteral(".lock"));
    if (!lock.held()) return false;
    removeStaleTemporaries(file);

    const Snapshot current = load(hive, file);
    std::unique_ptr<KeyNode> root = current.root->clone();
    if (!change(*root)) return false;
    if (current.damaged && !keepDamaged(file)) return false;

    const QByteArray data = writeHive(*root, hive);
    if (!replaceFile(file, data)) {
        platform::logDiagnostic(QStringLiteral("Registry file %1 could not be written: %2")
                                    .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // Remember what we wrote so the next read needs no parse.
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0) {
        std::lock_guard l(g_cacheLock);
        g_cache.insert(file, CacheEntry{stampOf(st), std::shared_ptr<const KeyNode>(std::move(root)), false});
    }
    return true;
}

} // namespace platform::registry::detail
