#pragma once
// Kx_rExec: runs one command on a remote host by the rexec protocol and hands back what it
// printed, output and error stream together, as one cleaned-up text. The call returns when the
// remote side has closed the command connection; meanwhile the caller's events keep being
// processed, so the host's windows stay usable. The password travels in clear text, as the
// protocol has it: use it only on networks you trust.
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QEventLoop;
class QLabel;
class QTcpServer;
class QTcpSocket;
class PropertyBag;

class Kx_rExec : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Username READ Username WRITE setUsername)
    Q_PROPERTY(QString Password READ Password WRITE setPassword)
    Q_PROPERTY(QString Hostname READ Hostname WRITE setHostname)

public:
    explicit Kx_rExec(QWidget* parent = nullptr);
    ~Kx_rExec() override;

    // Sets/Returns the username for the remote host.
    QString Username() const { return m_username; }
    void setUsername(const QString& name);
    QString Password() const { return m_password; }
    void setPassword(const QString& password);
    // Sets/Returns the hostname of the remote host.
    QString Hostname() const { return m_hostname; }
    void setHostname(const QString& name);

    // Execute the command on the host: the cleaned output, "Unable to Connect!" or "No data
    // returned!". A reply longer than MaxReply characters raises the overflow error (6); other
    // socket errors are raised too. Both connections are closed whichever way the call ends.
    QString rExec(const QString& CmdLine);

    // Ends a running call at once: both connections are closed and the call returns what it
    // has. Closing the host window does this; safe when nothing runs.
    void Cancel();
    bool Busy() const { return m_busy; }

    // The service's port (512), the local port offered for the error stream (3456; when it is
    // taken, any free port is offered instead, the peer connects back to whichever is sent),
    // and how long a connection may take to be established.
    quint16 RemotePort() const { return m_remotePort; }
    void setRemotePort(quint16 port) { m_remotePort = port; }
    quint16 ErrorPort() const { return m_errorPort; }
    void setErrorPort(quint16 port) { m_errorPort = port; }
    int ConnectTimeout() const { return m_connectTimeoutMs; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    static constexpr qsizetype MaxReply = 32766;

    // Hosting: a new instance, and the properties saved with the host window (the password is
    // read but never written, so it stays in memory only).
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QLabel* Picture1 = nullptr;

signals:
    // A property was assigned through the control's interface (the host marks itself changed).
    void PropertyChanged(const QString& name);

private:
    void tcpComm_DataArrival();
    void tcpErr_DataArrival();
    void tcpErr_ConnectionRequest();

    // Runs the caller's events until done() holds or msec pass (msec < 0: no limit); false
    // when the control was destroyed meanwhile, and then nothing of it may be touched.
    bool waitFor(const std::function<bool()>& done, int msec);
    void wake();
    void closeSockets();
    void listenForErrors();
    void collect();   // whatever is still pending on both connections

    QString m_username, m_password, m_hostname;
    quint16 m_remotePort = 512;
    quint16 m_errorPort = 3456;
    int m_connectTimeoutMs = 60000;

    QTcpSocket* tcpComm = nullptr;         // the command connection
    QTcpServer* tcpErrListener = nullptr;  // waits for the back connection
    QPointer<QTcpSocket> tcpErr;           // the error stream, once accepted
    QHostAddress m_peer;                   // the remote host's address, the only one let back in

    class ReplyBuffer* m_reply = nullptr;
    QEventLoop* m_wait = nullptr;
    bool m_busy = false;
    bool m_connectFailed = false;
    bool m_cancelled = false;
    bool m_overflow = false;
};
