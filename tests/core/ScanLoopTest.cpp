// The controller's scan on its own thread: writes from outside taken as the next scan starts
// and shown at once, a program swapped between two scans with the inputs kept, faults told
// when they start, and the clock's statistics.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "core/plc/ScanLoop.h"

namespace vornlet {
namespace {

std::unique_ptr<PlcRuntime> Runtime(const std::vector<std::string>& lines) {
    return std::make_unique<PlcRuntime>(LoadProgram(lines), 1);
}

// Counts the scans the loop publishes and lets a test wait for more of them.
class ScanWatch {
public:
    ScanLoop::Hooks Hooks() {
        return {[this] {
                    const std::lock_guard lock(mutex_);
                    ++scans_;
                    changed_.notify_all();
                },
                [this](const RunFault& fault) {
                    const std::lock_guard lock(mutex_);
                    faults_.push_back(fault.statement);
                }};
    }

    // Waits until `more` scans have ended after this call.
    bool WaitScans(int more) {
        std::unique_lock lock(mutex_);
        const long long until = scans_ + more;
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return scans_ >= until; });
    }

    long long Scans() {
        const std::lock_guard lock(mutex_);
        return scans_;
    }

    std::vector<int> Faults() {
        const std::lock_guard lock(mutex_);
        return faults_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long long scans_ = 0;
    std::vector<int> faults_;
};

TEST(ScanLoopTest, WritesAreShownAtOnceAndTakenByTheNextScan) {
    ScanWatch watch;
    ScanLoop loop(Runtime({"LD X000", "OUT Y000", "LD X000", "MOV D005 D006", "END"}),
                  watch.Hooks());
    loop.SetInput(0, true);
    loop.SetRegister(5, 42);
    // Before any scan: the writes are in the image, the program's results not yet.
    DeviceImage image = loop.Image();
    EXPECT_TRUE(image.Bit(DeviceType::X, 0));
    EXPECT_EQ(image.Word(DeviceType::D, 5), 42);
    EXPECT_FALSE(image.Bit(DeviceType::Y, 0));
    loop.Start();
    ASSERT_TRUE(watch.WaitScans(2));
    image = loop.Image();
    EXPECT_TRUE(image.Bit(DeviceType::Y, 0));
    EXPECT_EQ(image.Word(DeviceType::D, 6), 42);
    EXPECT_EQ(image.Word(DeviceType::D, 5), 42);
}

TEST(ScanLoopTest, ASwappedProgramKeepsTheInputsAndStartsFromZero) {
    ScanWatch watch;
    ScanLoop loop(Runtime({"LD X000", "SET M000", "LD X000", "OUT Y000", "END"}), watch.Hooks());
    loop.SetInput(0, true);
    loop.Start();
    ASSERT_TRUE(watch.WaitScans(2));
    ASSERT_TRUE(loop.Image().Bit(DeviceType::M, 0));
    loop.Swap(Runtime({"LD X000", "OUT Y001", "END"}));
    ASSERT_TRUE(watch.WaitScans(2));
    const DeviceImage image = loop.Image();
    EXPECT_TRUE(image.Bit(DeviceType::X, 0));
    EXPECT_TRUE(image.Bit(DeviceType::Y, 1));
    EXPECT_FALSE(image.Bit(DeviceType::Y, 0));
    EXPECT_FALSE(image.Bit(DeviceType::M, 0));
}

TEST(ScanLoopTest, AFaultThatRepeatsIsToldOnceUntilItStops) {
    ScanWatch watch;
    // Statement 2 divides by D000, which is 0 until written.
    ScanLoop loop(Runtime({"LD X000", "MOV K1 D001", "DIV K10 D000 D002", "END"}), watch.Hooks());
    loop.SetInput(0, true);
    loop.Start();
    ASSERT_TRUE(watch.WaitScans(3));
    EXPECT_EQ(watch.Faults(), std::vector<int>{2});
    loop.SetRegister(0, 5);
    ASSERT_TRUE(watch.WaitScans(2));
    EXPECT_EQ(loop.Image().Word(DeviceType::D, 2), 2);
    loop.SetRegister(0, 0);
    ASSERT_TRUE(watch.WaitScans(2));
    EXPECT_EQ(watch.Faults(), (std::vector<int>{2, 2}));
}

// A scan is counted before its image is told, so the counts never run behind the scans told
// and never ahead of them by more than the one under way.
TEST(ScanLoopTest, StatisticsCountTheScansAndStartAfresh) {
    ScanWatch watch;
    ScanLoop loop(Runtime({"END"}), watch.Hooks());
    loop.Start();
    ASSERT_TRUE(watch.WaitScans(3));
    const ScanStatistics first = loop.TakeStatistics();
    EXPECT_GE(first.scans, 3);
    ASSERT_TRUE(watch.WaitScans(1));
    const ScanStatistics next = loop.TakeStatistics();
    EXPECT_GE(next.scans, 1);
    EXPECT_LE(first.scans + next.scans, watch.Scans() + 1);
    EXPECT_EQ(ScanLoop::LateTolerance(1), std::chrono::microseconds(1000));
    EXPECT_EQ(ScanLoop::LateTolerance(100), std::chrono::microseconds(10000));
}

// A scan that takes longer than its period lets the scans it overran go: they are counted as
// missed, not run back to back.
TEST(ScanLoopTest, ScansOverrunAreMissedNotCaughtUp) {
    std::mutex mutex;
    std::condition_variable changed;
    int scans = 0;
    ScanLoop::Hooks hooks;
    hooks.published = [&] {
        // Each scan, with what it tells, takes three periods at least.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const std::lock_guard lock(mutex);
        ++scans;
        changed.notify_all();
    };
    ScanLoop loop(Runtime({"END"}), std::move(hooks));
    loop.Start();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return scans >= 5; }));
    }
    const ScanStatistics statistics = loop.TakeStatistics();
    EXPECT_GE(statistics.scans, 4);
    EXPECT_GE(statistics.missed, 2 * (statistics.scans - 1));
    EXPECT_FALSE(statistics.Quiet());
}

}  // namespace
}  // namespace vornlet
