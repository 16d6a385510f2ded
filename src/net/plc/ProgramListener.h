// The soft controller's program port: the lines a Send transmits, taken as a program when the
// peer closes after them. Peers are read side by side, so one that stalls or trickles delays
// no other; each must bring its whole program within a deadline.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "core/transfer/NetworkDefaults.h"

class QTcpSocket;

namespace vornlet {

struct ProgramPortLimits {
    int stallMs = kProgramStallMs;
    int deadlineMs = kProgramDeadlineMs;
    // Peers read at the same time; the next waits in the system's queue until one has ended.
    int maxPeers = 16;
};

class ProgramListener : public QObject {
    Q_OBJECT

public:
    // A statement line is far shorter; a peer that sends a longer line is dropped, so no log
    // line ever quotes more of what a peer sent.
    static constexpr int kMaxLineBytes = 80;
    // 65535 statements of up to 64 bytes; a peer that sends more is dropped.
    static constexpr qint64 kMaxProgramBytes = qint64{4} << 20;

    explicit ProgramListener(QObject* parent = nullptr, const ProgramPortLimits& limits = {});

    // Listens on host:port (port 0: one the system picks); false with the reason when not.
    bool Listen(const QString& host, quint16 port, QString& error);
    quint16 Port() const;

signals:
    // The text of one connection that the peer closed. The peer is "" when the system could
    // not tell its address (it was gone before it was accepted).
    void programReceived(const QByteArray& text, const QString& peer);
    // A connection given up: stalled, too slow, or too large.
    void peerDropped(const QString& peer, const QString& reason);

private:
    void Accept(QTcpSocket* socket);
    void Ended();

    ProgramPortLimits limits_;
    class TcpAcceptor* server_;
    int peers_ = 0;
};

}  // namespace vornlet
