// A TCP peer on 127.0.0.1 for the Send tests.
#include "TestPeer.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vornlet::test {

namespace {

constexpr int kPollTickMs = 20;

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to an ephemeral port of 127.0.0.1.
int BoundSocket(uint16_t& port, int receiveBuffer) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    Check(fd >= 0, "socket");
    if (receiveBuffer > 0) {
        Check(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer) == 0,
              "SO_RCVBUF");
    }
    sockaddr_in address = LoopbackAddress(0);
    Check(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
    socklen_t length = sizeof address;
    Check(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0, "getsockname");
    port = ntohs(address.sin_port);
    return fd;
}

// Starts a non-blocking connect and tells whether it completed within waitMs (false when it
// is still pending); a connect that fails is an error of the set-up.
bool ConnectsWithin(int fd, uint16_t port, int waitMs) {
    Check(::fcntl(fd, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    sockaddr_in address = LoopbackAddress(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return true;
    Check(errno == EINPROGRESS, "connect");
    pollfd entry{fd, POLLOUT, 0};
    if (::poll(&entry, 1, waitMs) <= 0)
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    errno = error;
    Check(error == 0, "connect to a full accept queue");
    return true;
}

}  // namespace

const char* PeerKindName(PeerKind kind) {
    switch (kind) {
        case PeerKind::ReadAll:
            return "ReadAll";
        case PeerKind::TalksBack:
            return "TalksBack";
        case PeerKind::Refuse:
            return "Refuses";
        case PeerKind::NeverAccept:
            return "NeverCompletesTheConnect";
        case PeerKind::CloseAtOnce:
            return "ClosesAtOnce";
        case PeerKind::NeverRead:
            return "NeverReads";
        case PeerKind::ResetMidway:
            return "ResetsMidway";
    }
    return "?";
}

bool LetsConnect(PeerKind kind) {
    return kind != PeerKind::Refuse && kind != PeerKind::NeverAccept;
}

namespace {

// The reason a Send to the peer gives, and how many lines it must at least have handed
// over: a peer that took some bytes or buffered them took the first lines.
std::pair<std::string, int> ExpectedReason(PeerKind kind, const TimeoutReasons& timeouts) {
    switch (kind) {
        case PeerKind::Refuse:
            return {"Connection refused", 0};
        case PeerKind::NeverAccept:
            return {timeouts.connect, 0};
        case PeerKind::NeverRead:
            return {timeouts.stall, 1};
        case PeerKind::ResetMidway:
            return {"The remote host closed the connection", 1};
        default:
            return {"The remote host closed the connection", 0};
    }
}

}  // namespace

::testing::AssertionResult TestPeer::IsExpectedResult(const std::string& text, int lines,
                                                      const TimeoutReasons& timeouts) const {
    const auto [reason, minimumSent] = ExpectedReason(kind_, timeouts);
    if (!LetsConnect(kind_)) {
        const std::string expected = "Nothing sent to " + Destination() + ": " + reason;
        if (text == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "'" << text << "' is not '" << expected << "'";
    }
    size_t digits = 0;
    while (digits < text.size() && digits < 9 &&
           std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    const int sent = digits == 0 ? -1 : std::stoi(text.substr(0, digits));
    const std::string rest =
        " of " + std::to_string(lines) + " lines sent to " + Destination() + ": " + reason;
    if (sent < minimumSent || sent >= lines || text.substr(digits) != rest) {
        return ::testing::AssertionFailure() << "'" << text << "' is not 'K" << rest << "' with "
                                             << minimumSent << " <= K < " << lines;
    }
    return ::testing::AssertionSuccess();
}

TestPeer::TestPeer(PeerKind kind) : kind_(kind) {
    switch (kind) {
        case PeerKind::Refuse:
            SetUpRefuse();
            return;
        case PeerKind::NeverAccept:
            SetUpNeverAccept();
            return;
        // A small receive buffer: what the peer's TCP acknowledges stays far below a listing
        // the controller can hold.
        case PeerKind::NeverRead:
        case PeerKind::ResetMidway:
            Listen(4096);
            break;
        default:
            Listen(0);
            break;
    }
    thread_ = std::thread([this] { Serve(); });
}

TestPeer::~TestPeer() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (const int fd : openSockets_)
        ::close(fd);
    if (listener_ >= 0)
        ::close(listener_);
}

void TestPeer::SetUpRefuse() {
    listener_ = BoundSocket(port_, 0);
}

// With a backlog of 0 Linux queues one connection; the accept queue is then full and every
// further SYN is dropped, so a connect stays pending until its own time-out. The loop fills
// the queue and proves that a probe connect really stalls.
void TestPeer::SetUpNeverAccept() {
    listener_ = BoundSocket(port_, 0);
    Check(::listen(listener_, 0) == 0, "listen");
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        Check(filler >= 0, "socket");
        openSockets_.push_back(filler);
        if (!ConnectsWithin(filler, port_, 300))
            return;
    }
    throw std::runtime_error("the accept queue never filled: connects do not stall");
}

void TestPeer::Listen(int receiveBuffer) {
    listener_ = BoundSocket(port_, receiveBuffer);
    Check(::listen(listener_, 16) == 0, "listen");
}

// Once asked to stop, the peer still takes the connections already queued: a short Send can
// be over before the peer's first accept.
void TestPeer::Serve() {
    for (;;) {
        const int connection = AcceptOne();
        if (connection >= 0) {
            Handle(connection);
        } else if (stop_) {
            return;
        }
    }
}

int TestPeer::AcceptOne() {
    pollfd entry{listener_, POLLIN, 0};
    if (::poll(&entry, 1, kPollTickMs) <= 0)
        return -1;
    return ::accept(listener_, nullptr, nullptr);
}

// Small enough to fit the socket buffers between the two ends, so that it goes out in full
// before the peer starts reading.
void TestPeer::SendTalk(int connection) {
    const std::string talk(kTalkBackBytes, 'a');
    for (size_t sent = 0; sent < talk.size();) {
        const ssize_t count =
            ::send(connection, talk.data() + sent, talk.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<size_t>(count);
    }
}

void TestPeer::Handle(int connection) {
    switch (kind_) {
        case PeerKind::CloseAtOnce:
            ::close(connection);
            return;
        case PeerKind::NeverRead:
            openSockets_.push_back(connection);
            return;
        case PeerKind::TalksBack:
            SendTalk(connection);
            break;
        default:
            break;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(count));
        if (kind_ == PeerKind::ResetMidway && bytes.size() >= kBytesBeforeReset) {
            const linger reset{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            break;
        }
    }
    ::close(connection);
    received_.push_back(std::move(bytes));
}

size_t TestPeer::UnreadBytes() {
    Finish();
    size_t total = 0;
    for (const int fd : openSockets_) {
        int waiting = 0;
        Check(::ioctl(fd, SIOCINQ, &waiting) == 0, "SIOCINQ");
        total += static_cast<size_t>(waiting);
    }
    return total;
}

std::vector<std::string> TestPeer::Finish() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    return received_;
}

}  // namespace vornlet::test
