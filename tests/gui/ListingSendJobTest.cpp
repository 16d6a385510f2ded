// A Send as an object: its name lookup runs aside, within the connect's bound, and a lookup
// that hangs holds neither the Send nor anything after it.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <future>

#include "TestPeer.h"
#include "net/transfer/ListingSendJob.h"

namespace vornlet {
namespace {

using test::PeerKind;
using test::TestPeer;

const std::vector<std::string> kLines = {" LD X000   \r\n", " OUT Y000   \r\n", " END    \r\n"};

SendResult RunToItsEnd(ListingSendJob& job) {
    QSignalSpy finished(&job, &ListingSendJob::finished);
    job.Start();
    // Every Send ends within its own time-outs; this bound only keeps a fault from hanging.
    EXPECT_TRUE(finished.count() == 1 || finished.wait(60000));
    return job.Result();
}

// A lookup that hangs until the test releases it, and then answers with `answer`.
class HangingLookup {
public:
    explicit HangingLookup(std::vector<QHostAddress> answer) : answer_(std::move(answer)) {}
    ~HangingLookup() { Release(); }

    ListingSendJob::HostLookup Lookup() const {
        return [gate = gate_, returned = returned_, answer = answer_](const std::string&) {
            gate.wait();
            *returned = true;
            return answer;
        };
    }
    void Release() {
        if (!released_)
            release_.set_value();
        released_ = true;
    }
    bool Returned() const { return *returned_; }

private:
    std::vector<QHostAddress> answer_;
    std::promise<void> release_;
    std::shared_future<void> gate_ = release_.get_future().share();
    std::shared_ptr<std::atomic<bool>> returned_ = std::make_shared<std::atomic<bool>>(false);
    bool released_ = false;
};

TEST(ListingSendJobTest, AHungLookupEndsWithinTheConnectBound) {
    HangingLookup lookup({});
    ListingSendJob job(kLines, "plc.example", "5001");
    job.SetHostLookup(lookup.Lookup());
    job.SetLimits({.connectMs = 200, .stallMs = 5000});
    const SendResult result = RunToItsEnd(job);
    EXPECT_FALSE(lookup.Returned());
    EXPECT_EQ(SendResultText(result),
              "Nothing sent to plc.example port 5001: Connecting timed out after 200 ms");
}

TEST(ListingSendJobTest, ConnectsToTheAddressTheLookupGives) {
    TestPeer peer(PeerKind::ReadAll);
    ListingSendJob job(kLines, "plc.example", peer.PortText());
    job.SetHostLookup([](const std::string& host) {
        EXPECT_EQ(host, "plc.example");
        return std::vector<QHostAddress>{QHostAddress(QHostAddress::LocalHost)};
    });
    EXPECT_EQ(SendResultText(RunToItsEnd(job)),
              "3 lines sent to plc.example port " + peer.PortText());
    EXPECT_EQ(peer.Finish(), std::vector<std::string>{kLines[0] + kLines[1] + kLines[2]});
}

TEST(ListingSendJobTest, AHostWithoutAddressesIsNotFound) {
    ListingSendJob job(kLines, "plc.example", "5001");
    job.SetHostLookup([](const std::string&) { return std::vector<QHostAddress>{}; });
    EXPECT_EQ(SendResultText(RunToItsEnd(job)),
              "Nothing sent to plc.example port 5001: Host not found");
}

// A job deleted while its lookup hangs leaves nothing behind that the lookup's late answer
// could reach.
TEST(ListingSendJobTest, DeletedDuringALookupIgnoresItsLateAnswer) {
    HangingLookup lookup({QHostAddress(QHostAddress::LocalHost)});
    {
        ListingSendJob job(kLines, "plc.example", "5001");
        job.SetHostLookup(lookup.Lookup());
        job.Start();
    }
    lookup.Release();
    for (int i = 0; i < 1000 && !lookup.Returned(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(lookup.Returned());
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace vornlet
