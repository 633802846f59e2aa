// The tests' rexec service on plain sockets, in a thread of its own, so that it answers while
// the control under test runs the test thread's events.
#include "RexecServer.h"
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <stdexcept>

namespace rexectest {
namespace {

// The port is given in host order and converted here. Port 0 leaves the choice of a free port to
// the kernel when the address is bound.
sockaddr_in address(const char* ip, unsigned short port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

// Returns a listening socket that the caller must close, and puts its port in *port.
int listenOn(const char* ip, int backlog, unsigned short* port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = address(ip, 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0)
        throw std::runtime_error("test rexec service cannot listen");
    socklen_t len = sizeof a;
    // The socket was bound to port 0, so the address is read back to learn which port the kernel
    // picked.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

void sendAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; without it SIGPIPE could end the whole test
        // program.
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n <= 0) return;   // the client went or turned us away
        done += n;
    }
}

// Reads until `fields` NUL-ended fields are in, or the client goes.
bool readFields(int fd, QList<QByteArray>& out, int fields) {
    QByteArray cur;
    char c;
    // The count includes fields already in the list: serve() asks first for 1 and later for 4, and
    // the second call reads just three more.
    while (out.size() < fields) {
        // Reading single bytes never takes anything past the NUL that ends the last wanted field,
        // so the next call finds the rest still in the socket.
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n <= 0) return false;
        if (c == '\0') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    return true;
}

void pause(int ms) {
    // poll() without descriptors is simply a sleep.
    if (ms > 0) poll(nullptr, 0, ms);
}
} // namespace

Server::Server(Script script, const char* ip) : m_script(std::move(script)) {
    m_listen = listenOn(ip, 8, &m_port);
    if (pipe(m_stop) != 0) throw std::runtime_error("pipe");
    // The thread starts last because run() uses the listening socket and the pipe at once. Clients
    // can connect as soon as the constructor returns; the backlog holds them until they are
    // accepted.
    m_thread = std::thread([this] { run(); });
}

Server::~Server() {
    // The byte is never read, so the pipe stays readable: it ends the silent wait in serve() and
    // then also the loop in run().
    const char b = 1;
    (void)!write(m_stop[1], &b, 1);
    // The thread still uses these descriptors, so they may be closed only after it has ended.
    m_thread.join();
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
}

Request Server::request() const {
    // The service's thread writes the request while the test thread may ask for it, so the copy is
    // made under the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_request;
}

void Server::run() {
    for (;;) {
        pollfd p[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) continue;
        // The stop is looked at before a new client is accepted. Clients are served one after the
        // other.
        if (p[1].revents) return;
        const int fd = accept(m_listen, nullptr, nullptr);
        if (fd >= 0) {
            serve(fd);
            close(fd);
        }
    }
}

void Server::serve(int fd) {
    int one = 1;
    // Sends small writes without delay, so that the scripted pieces are not held back and merged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    QList<QByteArray> f;
    if (!readFields(fd, f, 1)) return;
    // The port comes first and alone, since the error stream is connected before the other three
    // fields are read.
    const int backPort = f[0].toInt();
    int back = -1;
    if (backPort != 0 && !m_script.backFrom.isEmpty()) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len);
        char ip[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
        back = socket(AF_INET, SOCK_STREAM, 0);
        // Binding the near end sets the address the client sees as the caller's; this is how a
        // script plays a stranger.
        sockaddr_in from = address(m_script.backFrom.constData(), 0);
        sockaddr_in to = address(ip, (unsigned short)backPort);
        if (bind(back, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
            connect(back, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            m_backConnected = true;
            setsockopt(back, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
    }
    const bool complete = readFields(fd, f, 4);
    if (complete) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_request = {f[0], f[1], f[2], f[3]};
    }
    // Set after the request is stored, so a test that sees true finds all four fields in
    // request().
    m_seen = complete;
    if (complete && !m_script.answer) {
        // silent until the client closes its end (or the test ends)
        pollfd p[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        poll(p, 2, -1);
    } else if (complete && (f[1] != m_script.user || f[2] != m_script.password)) {
        sendAll(fd, QByteArray("\1Login incorrect.\n"));
    } else if (complete) {
        // The zero status byte goes out on the main connection before any error text or output.
        sendAll(fd, QByteArray(1, '\0'));
        for (const QByteArray& e : m_script.errors) {
            pause(m_script.gapMs);
            if (back >= 0) sendAll(back, e);
        }
        // After the last piece serve() returns and run() closes the connection, which tells the
        // client that the reply is complete.
        for (const QByteArray& o : m_script.output) {
            pause(m_script.gapMs);
            sendAll(fd, o);
        }
    }
    if (back >= 0) close(back);
}

unsigned short closedPort() {
    unsigned short port = 0;
    // The port was free a moment ago and its listener is closed at once, so a connection to it is
    // refused rather than left waiting.
    const int fd = listenOn("127.0.0.1", 1, &port);
    close(fd);
    return port;
}

Silent::Silent() {
    m_listen = listenOn("127.0.0.1", 0, &m_port);
    // Fill the accept queue with connections nobody accepts; the kernel then drops the SYNs
    // of later attempts, which stay unanswered.
    const sockaddr_in to = address("127.0.0.1", m_port);
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because connect() would otherwise hang this constructor once the queue is
        // full.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        m_fillers << fd;
    }
}

Silent::~Silent() {
    for (int fd : m_fillers) close(fd);
    close(m_listen);
}

} // namespace rexectest
