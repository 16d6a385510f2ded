// A TCP peer on 127.0.0.1 for the Send tests, listening on an ephemeral port and behaving as
// asked: a plain reader, or one of the ways a listener can let a sender down.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vornlet::test {

enum class PeerKind {
    ReadAll,      // accepts every connection and reads it to its end
    TalksBack,    // like ReadAll, but first sends kTalkBackBytes of its own
    Refuse,       // the port is taken but nothing listens: connections are refused
    NeverAccept,  // the accept queue is full and nothing accepts: a connect never completes
    CloseAtOnce,  // accepts and closes at once
    NeverRead,    // accepts and never reads, with a small receive buffer
    ResetMidway,  // accepts, reads a little, then resets the connection (small receive buffer)
};

const char* PeerKindName(PeerKind kind);

// The peers that let a sender down, for parameterised tests.
inline constexpr PeerKind kMisbehavingPeers[] = {PeerKind::Refuse, PeerKind::NeverAccept,
                                                 PeerKind::CloseAtOnce, PeerKind::NeverRead,
                                                 PeerKind::ResetMidway};

// Whether the connect to such a peer completes, so that the listing gets a chance to go.
bool LetsConnect(PeerKind kind);

// The reasons a Send gives when one of its limits ran out, for the limits it had.
struct TimeoutReasons {
    std::string connect = "Connecting timed out after 3 seconds";
    std::string stall = "The peer took no data for 5 seconds";
};

class TestPeer {
public:
    // Bytes a ResetMidway peer reads before it resets.
    static constexpr size_t kBytesBeforeReset = 64 * 1024;
    static constexpr size_t kTalkBackBytes = 256 * 1024;

    explicit TestPeer(PeerKind kind);
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    uint16_t Port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }
    // "127.0.0.1 port <port>", as a Send's result names it.
    std::string Destination() const { return "127.0.0.1 port " + PortText(); }

    // Whether text is the result a Send of `lines` lines to this peer must give: the
    // connect's failure, or some lines (not all) sent and the reason the rest was not.
    ::testing::AssertionResult IsExpectedResult(const std::string& text, int lines,
                                                const TimeoutReasons& timeouts = {}) const;

    // ReadAll: stops accepting, waits until the connections taken so far have ended and
    // gives the bytes of each, in order.
    std::vector<std::string> Finish();

    // NeverRead: stops accepting and gives the bytes waiting unread in the connections it
    // took, that is every byte its TCP has acknowledged.
    size_t UnreadBytes();

private:
    void SetUpRefuse();
    void SetUpNeverAccept();
    void Listen(int receiveBuffer);
    void Serve();
    int AcceptOne();
    void Handle(int connection);
    void SendTalk(int connection);

    PeerKind kind_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<int> openSockets_;
    std::vector<std::string> received_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace vornlet::test
