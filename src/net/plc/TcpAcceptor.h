// A listening TCP port that takes its connections itself, so that the process's descriptor
// limit cannot make it spin: a connection that cannot be given a descriptor is accepted on
// one held in reserve and closed at once, instead of being left in the queue to wake the
// listener over and over.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace vornlet {

class TcpAcceptor : public QObject {
    Q_OBJECT

public:
    explicit TcpAcceptor(QObject* parent);
    ~TcpAcceptor() override;

    // Listens on host:port (port 0: one the system picks); false with the reason when not.
    bool Listen(const QString& host, quint16 port, QString& error);
    quint16 Port() const;
    // While off, connections wait in the system's queue.
    void SetAccepting(bool on);
    // How many connections were closed unserved for want of a descriptor.
    long long Shed() const { return shed_; }

signals:
    // A connection taken; the socket is the acceptor's child until the receiver takes it.
    void accepted(QTcpSocket* socket);

private:
    void AcceptWaiting();
    void ShedWaiting();

    QTcpServer* server_;
    QSocketNotifier* notifier_ = nullptr;
    bool accepting_ = true;
    int reserve_ = -1;
    long long shed_ = 0;
};

}  // namespace vornlet
