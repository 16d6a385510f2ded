// One Send, driven by the socket's signals: look-up, connect, hand the lines over, wait for the
// peer's acknowledgement, close.
#include "net/transfer/ListingSendJob.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace vornlet {

namespace {

// Bytes kept queued in the socket ahead of what the operating system has taken: enough to
// keep the connection busy, little enough that a huge listing is not copied into the
// socket's buffer as a whole.
constexpr qint64 kWriteAhead = 64 * 1024;
// Whatever a peer sends is read and thrown away as it comes, in pieces of at most this size:
// bytes left unread make the final close a reset, which can drop the listing's last lines on
// their way to the peer.
constexpr qint64 kReadBufferSize = 64 * 1024;
// No signal tells when the peer acknowledges, so the send queue is looked at this often.
constexpr int kAcknowledgePollMs = 10;
constexpr size_t kLongestHostName = 253;

// "5 seconds"; a limit of no whole number of seconds, which only tests give, in milliseconds.
std::string Duration(int milliseconds) {
    if (milliseconds % 1000 != 0)
        return std::to_string(milliseconds) + " ms";
    const int seconds = milliseconds / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string Latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

std::optional<quint16> PortNumber(const std::string& port) {
    if (!port.empty() &&
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (port.size() > 5)
            return std::nullopt;
        const int number = std::stoi(port);
        if (number < 1 || number > 65535)
            return std::nullopt;
        return static_cast<quint16>(number);
    }
    if (port.empty() || port.find('\0') != std::string::npos)
        return std::nullopt;
    if (const servent* service = getservbyname(port.c_str(), "tcp")) {
        return static_cast<quint16>(ntohs(static_cast<uint16_t>(service->s_port)));
    }
    return std::nullopt;
}

std::vector<QHostAddress> SystemLookup(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<QHostAddress> addresses;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
        addresses.emplace_back(entry->ai_addr);
    ::freeaddrinfo(found);
    return addresses;
}

}  // namespace

std::optional<std::string> SendHostProblem(const std::string& host) {
    const bool hostFits =
        !host.empty() && host.size() <= kLongestHostName &&
        std::none_of(host.begin(), host.end(), [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127;
        });
    if (!hostFits)
        return "Not a host name or address";
    return std::nullopt;
}

std::optional<std::string> SendPortProblem(const std::string& port) {
    if (!PortNumber(port))
        return "Not a port number or service name";
    return std::nullopt;
}

std::optional<std::string> SendTargetProblem(const std::string& host, const std::string& port) {
    if (auto problem = SendHostProblem(host))
        return problem;
    return SendPortProblem(port);
}

// The lookup thread and the job meet here; the job forgets it when it ends first, and a
// lookup that never returns keeps only this small record alive.
struct ListingSendJob::PendingLookup {
    std::mutex mutex;
    ListingSendJob* job = nullptr;
};

ListingSendJob::ListingSendJob(std::vector<std::string> lines, std::string host, std::string port,
                               QObject* parent)
    : QObject(parent), lines_(std::move(lines)), lookup_(SystemLookup) {
    result_.host = std::move(host);
    result_.port = std::move(port);
    result_.lineCount = static_cast<int>(lines_.size());
    lineEnds_.reserve(lines_.size());
    // A coarse timer may fire 5 % early, and the result names the time waited.
    for (QTimer* timer : {&connectTimer_, &stallTimer_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&connectTimer_, &QTimer::timeout, this,
            [this] { Finish("Connecting timed out after " + Duration(limits_.connectMs)); });
    connect(&stallTimer_, &QTimer::timeout, this, [this] {
        // Progress found at the last moment restarts the timer instead.
        const qint64 before = acknowledged_;
        CheckAcknowledged();
        if (!finished_ && acknowledged_ == before)
            Finish("The peer took no data for " + Duration(limits_.stallMs));
    });
    acknowledgeTimer_.setInterval(kAcknowledgePollMs);
    connect(&acknowledgeTimer_, &QTimer::timeout, this, &ListingSendJob::CheckAcknowledged);
    socket_.setReadBufferSize(kReadBufferSize);
    connect(&socket_, &QAbstractSocket::connected, this, &ListingSendJob::OnConnected);
    connect(&socket_, &QAbstractSocket::errorOccurred, this, &ListingSendJob::OnSocketError);
    connect(&socket_, &QAbstractSocket::disconnected, this, &ListingSendJob::OnDisconnected);
    connect(&socket_, &QIODevice::bytesWritten, this, &ListingSendJob::OnBytesWritten);
    connect(&socket_, &QIODevice::readyRead, this, [this] { socket_.readAll(); });
}

ListingSendJob::~ListingSendJob() {
    if (pendingLookup_) {
        const std::lock_guard lock(pendingLookup_->mutex);
        pendingLookup_->job = nullptr;
    }
    socket_.disconnect(this);
    socket_.abort();
    CloseQueueFd();
}

void ListingSendJob::CloseQueueFd() {
    if (queueFd_ >= 0)
        ::close(queueFd_);
    queueFd_ = -1;
}

void ListingSendJob::SetHostLookup(HostLookup lookup) {
    lookup_ = std::move(lookup);
}

void ListingSendJob::SetLimits(SendLimits limits) {
    limits_ = limits;
}

void ListingSendJob::Start() {
    if (const auto problem = SendTargetProblem(result_.host, result_.port)) {
        Finish(*problem);
        return;
    }
    portNumber_ = *PortNumber(result_.port);
    connectTimer_.start(limits_.connectMs);
    const QHostAddress literal(QString::fromLatin1(result_.host));
    if (literal.isNull()) {
        StartLookup();
    } else {
        addresses_.push_back(literal);
        ConnectToNextAddress();
    }
}

// The thread is detached: the program may end while a lookup still hangs, and the answer of
// a lookup that came too late goes nowhere.
void ListingSendJob::StartLookup() {
    pendingLookup_ = std::make_shared<PendingLookup>();
    pendingLookup_->job = this;
    std::thread([pending = pendingLookup_, lookup = lookup_, host = result_.host] {
        std::vector<QHostAddress> addresses;
        try {
            addresses = lookup(host);
        } catch (...) {
            // No addresses: the Send reports the host as not found.
        }
        const std::lock_guard lock(pending->mutex);
        if (pending->job == nullptr)
            return;
        ListingSendJob* const job = pending->job;
        QMetaObject::invokeMethod(
            job,
            [job, addresses = std::move(addresses)]() mutable {
                if (job->finished_)
                    return;
                job->addresses_ = std::move(addresses);
                if (job->addresses_.empty())
                    job->Finish("Host not found");
                else
                    job->ConnectToNextAddress();
            },
            Qt::QueuedConnection);
    }).detach();
}

void ListingSendJob::ConnectToNextAddress() {
    const QHostAddress address = addresses_.front();
    addresses_.erase(addresses_.begin());
    socket_.connectToHost(address, portNumber_);
}

void ListingSendJob::OnConnected() {
    connectTimer_.stop();
    result_.connected = true;
    queueFd_ = ::fcntl(static_cast<int>(socket_.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    stallTimer_.start(limits_.stallMs);
    acknowledgeTimer_.start();
    WriteMore();
    CheckAcknowledged();
}

void ListingSendJob::WriteMore() {
    while (!finished_ && lineEnds_.size() < lines_.size() && socket_.bytesToWrite() < kWriteAhead) {
        const std::string& line = lines_[lineEnds_.size()];
        if (socket_.write(line.data(), static_cast<qint64>(line.size())) < 0) {
            Finish(Latin1(socket_.errorString()));
            return;
        }
        const qint64 before = lineEnds_.empty() ? 0 : lineEnds_.back();
        lineEnds_.push_back(before + static_cast<qint64>(line.size()));
    }
}

void ListingSendJob::OnBytesWritten(qint64 count) {
    handedToKernel_ += count;
    stallTimer_.start(limits_.stallMs);
    WriteMore();
    CheckAcknowledged();
}

// A line counts as sent once the peer's TCP has acknowledged all its bytes: what the local
// send queue still holds (Linux's SIOCOUTQ) is not yet the peer's. The count stays right after
// a reset, which leaves the queue's bounds as they were.
void ListingSendJob::CheckAcknowledged() {
    int unacknowledged = 0;
    if (finished_ || queueFd_ < 0 || ::ioctl(queueFd_, SIOCOUTQ, &unacknowledged) != 0)
        return;
    const qint64 acknowledged = handedToKernel_ - unacknowledged;
    if (acknowledged > acknowledged_) {
        acknowledged_ = acknowledged;
        stallTimer_.start(limits_.stallMs);
    }
    const bool allHandedOver = lineEnds_.size() == lines_.size() && socket_.bytesToWrite() == 0;
    const qint64 total = lineEnds_.empty() ? 0 : lineEnds_.back();
    if (allHandedOver && acknowledged_ == total)
        Finish({});
}

void ListingSendJob::OnSocketError() {
    if (finished_)
        return;
    if (!result_.connected && !addresses_.empty()) {
        // The socket is not to be reused from within its own error signal.
        QMetaObject::invokeMethod(
            this,
            [this] {
                socket_.abort();
                if (!finished_)
                    ConnectToNextAddress();
            },
            Qt::QueuedConnection);
        return;
    }
    CheckAcknowledged();
    if (!finished_)
        Finish(Latin1(socket_.errorString()));
}

void ListingSendJob::OnDisconnected() {
    CheckAcknowledged();
    if (!finished_)
        Finish("The connection was closed");
}

void ListingSendJob::Finish(const std::string& failure) {
    if (finished_)
        return;
    finished_ = true;
    connectTimer_.stop();
    stallTimer_.stop();
    acknowledgeTimer_.stop();
    result_.failure = failure;
    result_.linesSent = static_cast<int>(
        std::upper_bound(lineEnds_.begin(), lineEnds_.end(), acknowledged_) - lineEnds_.begin());
    socket_.disconnect(this);
    // With nothing left to write this closes at once; after a failure the rest is thrown away.
    if (socket_.state() == QAbstractSocket::ConnectedState && socket_.bytesToWrite() == 0)
        socket_.disconnectFromHost();
    socket_.abort();
    CloseQueueFd();
    emit finished(result_);
}

}  // namespace vornlet
