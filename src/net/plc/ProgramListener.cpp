// While one peer is served the listener stops accepting: a second connection waits in the
// system's queue and is served when the first has ended.
#include "plc/ProgramListener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "sheet/LadderFile.h"

namespace vornlet {

ProgramListener::ProgramListener(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    // Each Read starts this timer anew, so it measures silence and not the length of the
    // connection: a slow peer that keeps sending is kept.
    stall_.setSingleShot(true);
    stall_.setInterval(kStallTimeoutMs);
    connect(&stall_, &QTimer::timeout, this,
            [this] { Drop(QStringLiteral("it sent nothing for 5 seconds")); });
    connect(server_, &QTcpServer::newConnection, this, &ProgramListener::AcceptNext);
}

bool ProgramListener::Listen(const QString& host, quint16 port, QString& error) {
    const QHostAddress address(host);
    if (address.isNull()) {
        error = QStringLiteral("'%1' is not an address").arg(host);
        return false;
    }
    if (!server_->listen(address, port)) {
        error = server_->errorString();
        return false;
    }
    return true;
}

quint16 ProgramListener::Port() const {
    return server_->serverPort();
}

QString ProgramListener::PeerName() const {
    return peer_ ? peer_->peerAddress().toString() + QStringLiteral(" port ") +
                       QString::number(peer_->peerPort())
                 : QString();
}

// Finish and Drop call this as well as newConnection, since a connection already queued in the
// server is not signalled again.
void ProgramListener::AcceptNext() {
    if (peer_ || !server_->hasPendingConnections())
        return;
    server_->pauseAccepting();
    peer_ = server_->nextPendingConnection();
    received_.clear();
    connect(peer_, &QTcpSocket::readyRead, this, &ProgramListener::Read);
    connect(peer_, &QTcpSocket::disconnected, this, &ProgramListener::Finish);
    stall_.start();
    // Bytes that came before readyRead was connected are fetched here.
    Read();
    // A peer that closed before disconnected was connected gives no further signal, so its state
    // is checked; Read may already have dropped it, hence the null test.
    if (peer_ && peer_->state() != QAbstractSocket::ConnectedState)
        Finish();
}

void ProgramListener::Read() {
    if (!peer_)
        return;
    received_ += peer_->readAll();
    stall_.start();
    if (received_.size() > kMaxProgramBytes)
        Drop(QStringLiteral("it sent more than a program can hold"));
}

void ProgramListener::Finish() {
    if (!peer_)
        return;
    received_ += peer_->readAll();
    stall_.stop();
    const QString name = PeerName();
    const std::vector<std::string> lines =
        SplitLines(std::string_view(received_.constData(), static_cast<size_t>(received_.size())));
    // This can run inside the socket's own signal, so deletion waits for the event loop. The name
    // and lines are taken before the peer and buffer are cleared.
    peer_->deleteLater();
    peer_ = nullptr;
    received_.clear();
    emit programReceived(lines, name);
    server_->resumeAccepting();
    AcceptNext();
}

void ProgramListener::Drop(const QString& reason) {
    if (!peer_)
        return;
    stall_.stop();
    const QString name = PeerName();
    // Must come before abort(), whose disconnected signal would otherwise run Finish and pass the
    // partial text on as a program.
    peer_->disconnect(this);
    peer_->abort();
    peer_->deleteLater();
    peer_ = nullptr;
    received_.clear();
    emit peerDropped(name, reason);
    server_->resumeAccepting();
    AcceptNext();
}

}  // namespace vornlet
