// Qt's own server takes the descriptor limit for a passing error and is woken for the same
// waiting connection again and again; here the listener's descriptor is watched directly and
// every connection is accepted with accept4. The reserve is a descriptor on /dev/null, closed
// only to accept one connection that is closed at once, and opened again.
#include "net/plc/TcpAcceptor.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>

namespace vornlet {

namespace {

int OpenReserve() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Connections taken in one wake; the notifier wakes again for the rest, after other work.
constexpr int kBatch = 64;
// When no descriptor could be had even so, the listener waits this long before it tries again.
constexpr int kRetryMs = 100;

}  // namespace

TcpAcceptor::TcpAcceptor(QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), reserve_(OpenReserve()) {}

TcpAcceptor::~TcpAcceptor() {
    if (reserve_ >= 0)
        ::close(reserve_);
}

bool TcpAcceptor::Listen(const QString& host, quint16 port, QString& error) {
    const QHostAddress address(host);
    if (address.isNull()) {
        error = QStringLiteral("'%1' is not an address").arg(host);
        return false;
    }
    if (!server_->listen(address, port)) {
        error = server_->errorString();
        return false;
    }
    // Qt's server only listens; this object accepts.
    server_->pauseAccepting();
    notifier_ = new QSocketNotifier(server_->socketDescriptor(), QSocketNotifier::Read, this);
    notifier_->setEnabled(accepting_);
    connect(notifier_, &QSocketNotifier::activated, this, &TcpAcceptor::AcceptWaiting);
    return true;
}

quint16 TcpAcceptor::Port() const {
    return server_->serverPort();
}

void TcpAcceptor::SetAccepting(bool on) {
    accepting_ = on;
    if (notifier_)
        notifier_->setEnabled(on);
}

void TcpAcceptor::AcceptWaiting() {
    const int listener = static_cast<int>(server_->socketDescriptor());
    for (int k = 0; k < kBatch && accepting_; ++k) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EMFILE || error == ENFILE)
                ShedWaiting();
            if (error == EINTR || error == ECONNABORTED)
                continue;
            return;
        }
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        emit accepted(socket);
    }
}

void TcpAcceptor::ShedWaiting() {
    const int listener = static_cast<int>(server_->socketDescriptor());
    for (int k = 0; k < kBatch && reserve_ >= 0; ++k) {
        ::close(reserve_);
        const int peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        const bool empty = peer < 0;
        if (!empty) {
            ::close(peer);
            ++shed_;
        }
        reserve_ = OpenReserve();
        if (empty)
            return;
    }
    // The reserve was lost, or more wait than one wake sheds: the listener rests a moment
    // rather than spin on a queue it cannot empty.
    if (notifier_) {
        notifier_->setEnabled(false);
        QTimer::singleShot(kRetryMs, this, [this] {
            if (reserve_ < 0)
                reserve_ = OpenReserve();
            if (notifier_)
                notifier_->setEnabled(accepting_);
        });
    }
}

}  // namespace vornlet
