// The controller's scan on a thread of its own, at its period, whatever its peers do: the
// inputs and registers written since the last scan are taken as it starts, the image it made
// is published as it ends, and a new program is swapped in between two scans. Nothing the
// scan does waits for a peer; the lock it shares with them is held only for a copy.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/plc/PlcRuntime.h"

namespace vornlet {

// How the clock was kept since the statistics were last taken.
struct ScanStatistics {
    long long scans = 0;
    long long late = 0;    // scans that started later than their tolerance after being due
    long long missed = 0;  // scans not run at all: they fell due while the one before ran
    long long latestMicroseconds = 0;  // the most a scan started after it was due

    bool Quiet() const { return late == 0 && missed == 0; }
};

class ScanLoop {
public:
    // Called on the scan thread; each must return at once (post, never wait).
    struct Hooks {
        std::function<void()> published;                    // a scan's image is out, counted
        std::function<void(const RunFault&)> faultStarted;  // a statement starts to fault
    };

    ScanLoop(std::unique_ptr<PlcRuntime> runtime, Hooks hooks);
    ~ScanLoop();
    ScanLoop(const ScanLoop&) = delete;
    ScanLoop& operator=(const ScanLoop&) = delete;

    void Start();

    // From any thread; taken as the next scan starts.
    void SetInput(int n, bool on);
    void SetRegister(int n, int16_t value);
    // The next program, run from the next scan on; the inputs stay as they were written.
    void Swap(std::unique_ptr<PlcRuntime> next);

    // The last scan's image with the writes it has not yet taken.
    DeviceImage Image() const;
    // The statistics since the last call, which starts them afresh.
    ScanStatistics TakeStatistics();

    // A scan that starts more than this after it was due is late: a tenth of the period, and
    // never less than a millisecond.
    static std::chrono::microseconds LateTolerance(int scanMs);

private:
    void Run(std::stop_token stop);
    void ScanOnce();
    void Count(std::chrono::steady_clock::duration lateBy, long long missed, int scanMs);

    Hooks hooks_;
    std::unique_ptr<PlcRuntime> runtime_;  // the scan thread's own once started
    std::set<int> faulting_;               // statements that faulted in the last scan

    mutable std::mutex mutex_;  // guards what follows
    std::array<uint8_t, kDeviceCount> inputs_{};
    std::vector<std::pair<int, int16_t>> registerWrites_;
    std::unique_ptr<PlcRuntime> next_;
    DeviceImage published_;
    ScanStatistics statistics_;

    std::condition_variable_any wake_;
    std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace vornlet
