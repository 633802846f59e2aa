// KxUtils host and user members: the host's name and IPv4 address, the DNS domain and the
// account name.
#include "KxUtils.h"
#include <QFile>
#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The first IPv4 address of a host name in dotted decimal, or "".
QString firstAddress(const QString& host) {
    if (host.isEmpty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver can list the same address once per protocol; asking for
    // streams gives it once.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found) return {};
    QString text;
    char buf[INET_ADDRSTRLEN] = {};
    // AF_INET in the hints limits the results to IPv4, so ai_addr points to a sockaddr_in.
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf)) text = QString::fromLatin1(buf);
    freeaddrinfo(found);
    return text;
}

// Asks the resolver for the full name of a host, empty when the lookup fails. WinDomainName cuts
// the domain out of it.
QString canonicalName(const QString& host) {
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found) return {};
    const QString name = found->ai_canonname ? QString::fromLocal8Bit(found->ai_canonname) : QString();
    freeaddrinfo(found);
    return name;
}

} // namespace

QString KxUtils::WinHostName() const {
    try {
        char buf[256] = {};
        // The buffer starts zeroed and its last byte is held back, so the name ends in a NUL even
        // when it fills the other 255.
        if (gethostname(buf, sizeof buf - 1) != 0) return QString(QLatin1String(""));
        return QString::fromLocal8Bit(buf);
    } catch (...) {
        return QString(QLatin1String(""));
    }
}

QString KxUtils::WinIPAddress() const {
    try {
        // Looks up the host's own name, so the answer is whatever the resolver maps that name to,
        // which can be a loopback address.
        return firstAddress(WinHostName());
    } catch (...) {
        return {};
    }
}

QString KxUtils::ResolveIPAddress(const QString& Hostname) const {
    try {
        return firstAddress(Hostname);
    } catch (...) {
        return {};
    }
}

// The machine's DNS domain: the part of its full name after the host, else the resolver's
// own "domain" line.
QString KxUtils::WinDomainName() const {
    try {
        const QString full = canonicalName(WinHostName());
        const int dot = full.indexOf(QLatin1Char('.'));
        // The dot must have text on both sides: "pc1.lan" has it at 3 and gives "lan", while "pc1"
        // and "pc1." go on to resolv.conf.
        if (dot > 0 && dot + 1 < full.size()) return full.mid(dot + 1);
        QFile resolv(QStringLiteral("/etc/resolv.conf"));
        if (resolv.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : resolv.readAll().split('\n')) {
                const QList<QByteArray> f = line.simplified().split(' ');
                if (f.size() >= 2 && f[0] == "domain") return QString::fromLocal8Bit(f[1]);
            }
        }
    } catch (...) {
    }
    return NotFound;
}

QString KxUtils::WinUserName() const {
    try {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf answers -1 when the system sets no limit; 16384 bytes then serve.
        std::vector<char> buf(size > 0 ? size_t(size) : 16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_name)
            return QString(QLatin1String(""));
        // pw_name points into buf, so it is copied into a QString before buf goes away.
        return QString::fromLocal8Bit(found->pw_name).left(254);
    } catch (...) {
        return QString(QLatin1String(""));
    }
}
