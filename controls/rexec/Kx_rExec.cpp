// The rexec exchange: connect, offer a port for the error stream, send the four fields, gather
// both streams until the remote side closes, clean the text.
#include "Kx_rExec.h"
#include "ReplyBuffer.h"
#include "controls/selector/PropertyBag.h"
#include "platform/err/Err.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

QPixmap RemmickFace();   // Face.cpp

namespace {
const QString kSource = QStringLiteral("Remmick");
const QString kUnableToConnect = QStringLiteral("Unable to Connect!");
const QString kNoData = QStringLiteral("No data returned!");
// The error stream ends with the command; its last lines may trail the command connection's end.
constexpr int kErrorStreamGrace = 2000;

// A NUL ends a protocol field: inside a value it would shift the fields after it.
void requireField(const QString& value) {
    if (value.contains(QChar(0)))
        throw platform::Error(platform::err::InvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                              kSource);
}
} // namespace

Kx_rExec::Kx_rExec(QWidget* parent) : QWidget(parent), m_reply(new ReplyBuffer) {
    setObjectName(QStringLiteral("Kx_rExec"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(RemmickFace());
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->adjustSize();
    Picture1->move(3, 3);   // 45 twips in
    // the control always has the size of its icon
    setFixedSize(Picture1->size());

    tcpComm = new QTcpSocket(this);
    connect(tcpComm, &QTcpSocket::readyRead, this, [this] { tcpComm_DataArrival(); });
    connect(tcpComm, &QTcpSocket::connected, this, [this] { wake(); });
    connect(tcpComm, &QTcpSocket::disconnected, this, [this] { wake(); });
    connect(tcpComm, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (tcpComm->state() != QAbstractSocket::ConnectedState) m_connectFailed = true;
        wake();
    });
    tcpErrListener = new QTcpServer(this);
    connect(tcpErrListener, &QTcpServer::newConnection, this, [this] { tcpErr_ConnectionRequest(); });
}

Kx_rExec::~Kx_rExec() {
    // A call may be waiting further up the stack: let it return without touching us.
    if (m_wait) m_wait->quit();
    QObject::disconnect(tcpComm, nullptr, this, nullptr);
    QObject::disconnect(tcpErrListener, nullptr, this, nullptr);
    closeSockets();
    delete m_reply;
}

void Kx_rExec::setUsername(const QString& name) {
    m_username = name;
    emit PropertyChanged(QStringLiteral("Username"));
}

void Kx_rExec::setPassword(const QString& password) {
    m_password = password;
    emit PropertyChanged(QStringLiteral("Password"));
}

void Kx_rExec::setHostname(const QString& name) {
    m_hostname = name;
    emit PropertyChanged(QStringLiteral("Hostname"));
}

void Kx_rExec::InitProperties() {
    m_username.clear();
    m_password.clear();
    m_hostname.clear();
}

void Kx_rExec::ReadProperties(const PropertyBag& bag) {
    m_username = bag.ReadProperty(QStringLiteral("Username"), QString()).toString();
    m_hostname = bag.ReadProperty(QStringLiteral("Hostname"), QString()).toString();
    m_password = bag.ReadProperty(QStringLiteral("Password"), QString()).toString();
}

void Kx_rExec::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Username"), m_username, QString());
    bag.WriteProperty(QStringLiteral("Hostname"), m_hostname, QString());
}

QString Kx_rExec::rExec(const QString& CmdLine) {
    if (m_busy || tcpComm->state() == QAbstractSocket::ConnectedState) {
        // A call already runs (this one came from an event handled during its wait), or an
        // earlier one left the connection open: start afresh next time.
        m_reply->clear();
        m_cancelled = true;
        closeSockets();
        wake();
        return kUnableToConnect;
    }
    requireField(m_username);
    requireField(m_password);
    requireField(CmdLine);

    QPointer<Kx_rExec> self(this);
    m_busy = true;
    m_reply->clear();
    m_connectFailed = false;
    m_cancelled = false;
    m_overflow = false;
    m_peer.clear();
    try {
        tcpComm->connectToHost(m_hostname, m_remotePort);
        // a refused or unresolvable host ends the wait at once; silence ends it at the timeout
        if (!waitFor([this] { return tcpComm->state() == QAbstractSocket::ConnectedState || m_connectFailed || m_cancelled; },
                     m_connectTimeoutMs))
            return {};
        if (tcpComm->state() != QAbstractSocket::ConnectedState) {
            closeSockets();
            m_busy = false;
            return kUnableToConnect;
        }
        m_peer = tcpComm->peerAddress();
        listenForErrors();

        const QByteArray fields[] = {QByteArray::number(tcpErrListener->serverPort()), m_username.toLocal8Bit(),
                                     m_password.toLocal8Bit(), CmdLine.toLocal8Bit()};
        for (const QByteArray& f : fields) tcpComm->write(f + '\0');

        // no time limit: a long command runs as long as it needs (Cancel ends it)
        if (!waitFor([this] { return tcpComm->state() != QAbstractSocket::ConnectedState || m_overflow || m_cancelled; }, -1))
            return {};
        if (!m_overflow && !m_cancelled && tcpErr && tcpErr->state() == QAbstractSocket::ConnectedState) {
            if (!waitFor([this] { return !tcpErr || tcpErr->state() != QAbstractSocket::ConnectedState || m_overflow; },
                         kErrorStreamGrace))
                return {};
        }
        collect();
        if (m_overflow) throw platform::Error(6, QStringLiteral("Overflow"), kSource);
        m_reply->finish();
        const QString reply = m_reply->text();
        closeSockets();
        m_busy = false;
        if (!HasVisibleText(reply)) return kNoData;
        return CleanReply(reply);
    } catch (...) {
        if (self) {
            closeSockets();
            m_busy = false;
        }
        throw;
    }
}

void Kx_rExec::Cancel() {
    if (m_busy) m_cancelled = true;
    closeSockets();
    wake();
}

void Kx_rExec::listenForErrors() {
    tcpErrListener->close();
    // Only the address the command connection runs on; the peer connects back to it.
    const QHostAddress local = tcpComm->localAddress();
    if (tcpErrListener->listen(local, m_errorPort)) return;
    if (m_errorPort != 0 && tcpErrListener->listen(local, 0)) return;   // the usual port is taken
    throw platform::Error(platform::err::ProviderError, tcpErrListener->errorString(), kSource);
}

void Kx_rExec::tcpComm_DataArrival() {
    if (m_overflow) return;
    m_reply->append(ReplyBuffer::Output, tcpComm->readAll());
    if (m_reply->size() > MaxReply) m_overflow = true;
    wake();
}

void Kx_rExec::tcpErr_DataArrival() {
    if (m_overflow || !tcpErr) return;
    m_reply->append(ReplyBuffer::Errors, tcpErr->readAll());
    if (m_reply->size() > MaxReply) m_overflow = true;
    wake();
}

void Kx_rExec::tcpErr_ConnectionRequest() {
    while (tcpErrListener->hasPendingConnections()) {
        QTcpSocket* s = tcpErrListener->nextPendingConnection();
        // The error stream may come only from the host the command runs on, and only once:
        // anyone else could write text of their choosing into the reply.
        if (tcpErr || m_peer.isNull() || !s->peerAddress().isEqual(m_peer, QHostAddress::TolerantConversion)) {
            s->abort();
            s->deleteLater();
            continue;
        }
        tcpErr = s;
        connect(s, &QTcpSocket::readyRead, this, [this] { tcpErr_DataArrival(); });
        connect(s, &QTcpSocket::disconnected, this, [this] { wake(); });
        tcpErrListener->close();
    }
}

void Kx_rExec::collect() {
    if (m_overflow) return;
    if (tcpComm->bytesAvailable() > 0) tcpComm_DataArrival();
    if (tcpErr && tcpErr->bytesAvailable() > 0) tcpErr_DataArrival();
}

void Kx_rExec::closeSockets() {
    tcpComm->abort();
    tcpErrListener->close();
    if (tcpErr) {
        QTcpSocket* s = tcpErr;
        tcpErr = nullptr;
        QObject::disconnect(s, nullptr, this, nullptr);
        s->abort();
        s->deleteLater();
    }
}

void Kx_rExec::wake() {
    if (m_wait) m_wait->quit();
}

bool Kx_rExec::waitFor(const std::function<bool()>& done, int msec) {
    QPointer<Kx_rExec> self(this);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = msec < 0 ? -1 : msec - clock.elapsed();
        if (msec >= 0 && left <= 0) break;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (left > 0) limit.start(int(left));
        QEventLoop* outer = m_wait;
        m_wait = &loop;
        loop.exec();
        if (!self) return false;
        m_wait = outer;
    }
    return true;
}
