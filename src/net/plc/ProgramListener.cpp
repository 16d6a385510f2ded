// Up to maxPeers connections are read at a time; beyond them the listener stops accepting
// and the next connection waits in the system's queue until one has ended.
#include "plc/ProgramListener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "plc/ListenReserve.h"
#include "plc/ProgramConnection.h"

namespace vornlet {

ProgramListener::ProgramListener(QObject* parent, const ProgramPortLimits& limits)
    : QObject(parent), limits_(limits), server_(new QTcpServer(this)) {
    new ListenReserve(server_);
    connect(server_, &QTcpServer::newConnection, this, &ProgramListener::Accept);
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

void ProgramListener::Accept() {
    while (peers_ < limits_.maxPeers && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        ++peers_;
        auto* connection = new ProgramConnection(socket, limits_, this);
        connect(connection, &ProgramConnection::finished, this,
                [this](const QByteArray& text, const QString& peer) {
                    emit programReceived(text, peer);
                });
        connect(
            connection, &ProgramConnection::dropped, this,
            [this](const QString& peer, const QString& reason) { emit peerDropped(peer, reason); });
        connect(connection, &QObject::destroyed, this, &ProgramListener::Ended);
        connection->Start();
    }
    if (peers_ >= limits_.maxPeers)
        server_->pauseAccepting();
}

void ProgramListener::Ended() {
    --peers_;
    server_->resumeAccepting();
    QMetaObject::invokeMethod(this, &ProgramListener::Accept, Qt::QueuedConnection);
}

}  // namespace vornlet
