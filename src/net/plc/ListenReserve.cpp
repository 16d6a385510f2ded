// The reserve is a descriptor on /dev/null; it is closed only to accept one connection, which
// is closed at once, and opened again, so the process stays below its limit.
#include "plc/ListenReserve.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpServer>
#include <QTimer>

namespace vornlet {

namespace {

int OpenReserve() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Waiting connections shed in one go; the rest wait for the next wake.
constexpr int kShedBatch = 64;
// When no descriptor could be had even so, accepting resumes after this pause.
constexpr int kRetryMs = 100;

}  // namespace

ListenReserve::ListenReserve(QTcpServer* server)
    : QObject(server), server_(server), reserve_(OpenReserve()) {
    connect(server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::SocketResourceError)
            ShedWaiting();
    });
}

ListenReserve::~ListenReserve() {
    if (reserve_ >= 0)
        ::close(reserve_);
}

void ListenReserve::ShedWaiting() {
    const int listener = static_cast<int>(server_->socketDescriptor());
    bool shedAll = false;
    for (int k = 0; k < kShedBatch && listener >= 0; ++k) {
        if (reserve_ >= 0) {
            ::close(reserve_);
            reserve_ = -1;
        }
        const int peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            shedAll = errno == EAGAIN || errno == EWOULDBLOCK;
            reserve_ = OpenReserve();
            break;
        }
        ::close(peer);
        ++shed_;
        reserve_ = OpenReserve();
    }
    // Qt paused the listener on the error; it listens again once the queue is empty, or after
    // a pause when the reserve could not be had back.
    if (shedAll && reserve_ >= 0)
        server_->resumeAccepting();
    else
        QTimer::singleShot(kRetryMs, server_, [server = server_] { server->resumeAccepting(); });
}

}  // namespace vornlet
