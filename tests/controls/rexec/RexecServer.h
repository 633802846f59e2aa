#pragma once
// A small rexec service for the tests, on a loopback address and a free port: it reads the
// four fields, connects back for the error stream from an address of the script's choosing,
// checks the login, and writes the scripted output and error text in separate packets.
#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>

namespace rexectest {

struct Script {
    QByteArray user = "scott";
    QByteArray password = "tiger";
    QList<QByteArray> output;          // each sent on its own after the status byte
    QList<QByteArray> errors;          // sent on the back connection before the output
    QByteArray backFrom = "127.0.0.1"; // the address the back connection is made from; empty: none
    bool answer = true;                // false: read the request, then say nothing until the client goes
    int gapMs = 0;                     // pause between packets, so that they arrive one by one
};

struct Request {
    QByteArray port, user, password, command;
};

class Server {
public:
    explicit Server(Script script, const char* address = "127.0.0.1");
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    unsigned short port() const { return m_port; }
    // The fields of the last request, and whether one has been read completely.
    Request request() const;
    bool requestSeen() const { return m_seen; }
    // The back connection was made (the client may still have turned it away).
    bool backConnected() const { return m_backConnected; }

private:
    void run();
    void serve(int fd);

    Script m_script;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    unsigned short m_port = 0;
    mutable std::mutex m_mutex;
    Request m_request;
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_backConnected{false};
    std::thread m_thread;
};

// A port on the loopback address that nothing listens on.
unsigned short closedPort();

// A loopback port whose queue of connections waiting to be accepted is full: a connection
// attempt is never answered.
class Silent {
public:
    Silent();
    ~Silent();
    unsigned short port() const { return m_port; }
private:
    int m_listen = -1;
    QList<int> m_fillers;
    unsigned short m_port = 0;
};

} // namespace rexectest
