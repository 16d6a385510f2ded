// Up to maxPeers connections are read at a time; beyond them the listener stops accepting
// and the next connection waits in the system's queue until one has ended.
#include "net/plc/ProgramListener.h"

#include <QTcpSocket>

#include "net/plc/ProgramConnection.h"
#include "net/plc/TcpAcceptor.h"

namespace vornlet {

ProgramListener::ProgramListener(QObject* parent, const ProgramPortLimits& limits)
    : QObject(parent), limits_(limits), server_(new TcpAcceptor(this)) {
    connect(server_, &TcpAcceptor::accepted, this, &ProgramListener::Accept);
}

bool ProgramListener::Listen(const QString& host, quint16 port, QString& error) {
    return server_->Listen(host, port, error);
}

quint16 ProgramListener::Port() const {
    return server_->Port();
}

void ProgramListener::Accept(QTcpSocket* socket) {
    ++peers_;
    auto* connection = new ProgramConnection(socket, limits_, this);
    connect(connection, &ProgramConnection::finished, this, &ProgramListener::programReceived);
    connect(connection, &ProgramConnection::dropped, this, &ProgramListener::peerDropped);
    connect(connection, &QObject::destroyed, this, &ProgramListener::Ended);
    if (peers_ >= limits_.maxPeers)
        server_->SetAccepting(false);
    connection->Start();
}

void ProgramListener::Ended() {
    --peers_;
    server_->SetAccepting(true);
}

}  // namespace vornlet
