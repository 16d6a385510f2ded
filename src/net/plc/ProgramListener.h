// The soft controller's program port: the lines a Send transmits, one connection at a time,
// taken as a program when the peer closes after them; a peer that stalls is dropped.
#pragma once

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace vornlet {

class ProgramListener : public QObject {
    Q_OBJECT

public:
    // A peer that sends nothing for this long is dropped.
    static constexpr int kStallTimeoutMs = 5000;
    // Far beyond any listing; a peer that sends more is dropped.
    static constexpr qint64 kMaxProgramBytes = qint64{64} << 20;

    explicit ProgramListener(QObject* parent = nullptr);

    // Listens on host:port (port 0: one the system picks); false with the reason when not.
    bool Listen(const QString& host, quint16 port, QString& error);
    quint16 Port() const;

signals:
    // The text lines of one connection that the peer closed.
    void programReceived(const std::vector<std::string>& lines, const QString& peer);
    // A connection given up: stalled or too large.
    void peerDropped(const QString& peer, const QString& reason);

private:
    void AcceptNext();
    void Read();
    void Finish();
    void Drop(const QString& reason);
    QString PeerName() const;

    QTcpServer* server_;
    QTcpSocket* peer_ = nullptr;
    QByteArray received_;
    QTimer stall_;
};

}  // namespace vornlet
