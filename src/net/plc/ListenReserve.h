// A descriptor held in reserve for a listener: at the process's descriptor limit the system
// keeps a waiting connection in the listener's queue and wakes the listener for it over and
// over; with the reserve given up for a moment the connection can be accepted and closed.
#pragma once

#include <QObject>

class QTcpServer;

namespace vornlet {

class ListenReserve : public QObject {
    Q_OBJECT

public:
    // Watches the server's accept errors; a resource error sheds the waiting connections and
    // accepting goes on.
    explicit ListenReserve(QTcpServer* server);
    ~ListenReserve() override;

    // How many connections were closed unserved for want of a descriptor.
    long long Shed() const { return shed_; }

private:
    void ShedWaiting();

    QTcpServer* server_;
    int reserve_ = -1;
    long long shed_ = 0;
};

}  // namespace vornlet
