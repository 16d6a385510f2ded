// The clock counts from the first scan: scan n is due at start + n periods. A scan that ends
// after the next one fell due lets the scans it overran go (counted as missed) instead of
// running them back to back, so the clock keeps its phase.
#include "core/plc/ScanLoop.h"

#include <algorithm>

namespace vornlet {

using Clock = std::chrono::steady_clock;

// published_ is made from runtime_, which must not be null and must stay declared before it.
// Image() thus has an answer before the first scan.
ScanLoop::ScanLoop(std::unique_ptr<PlcRuntime> runtime, Hooks hooks)
    : hooks_(std::move(hooks)), runtime_(std::move(runtime)), published_(runtime_->Image()) {}

ScanLoop::~ScanLoop() {
    // Without a call to Start there is no thread to join. The stop request also ends the wait in
    // Run, so the join waits for at most the scan in progress and its hooks.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void ScanLoop::Start() {
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void ScanLoop::SetInput(int n, bool on) {
    const std::lock_guard lock(mutex_);
    inputs_[static_cast<size_t>(n)] = on ? 1 : 0;
}

void ScanLoop::SetRegister(int n, int16_t value) {
    const std::lock_guard lock(mutex_);
    // Writes are kept in order, so the last one to a register wins.
    registerWrites_.emplace_back(n, value);
}

void ScanLoop::Swap(std::unique_ptr<PlcRuntime> next) {
    const std::lock_guard lock(mutex_);
    // A program still waiting here is dropped for the newer one and never runs.
    next_ = std::move(next);
}

DeviceImage ScanLoop::Image() const {
    const std::lock_guard lock(mutex_);
    DeviceImage image = published_;
    // Pending writes are laid over the published image, so a caller sees its own input at once
    // instead of a scan later.
    for (int n = 0; n < kDeviceCount; ++n)
        image.bits[static_cast<size_t>(BitIndex({DeviceType::X, n}))] =
            inputs_[static_cast<size_t>(n)];
    for (const auto& [n, value] : registerWrites_)
        image.words[static_cast<size_t>(WordIndex({DeviceType::D, n}))] = value;
    return image;
}

ScanStatistics ScanLoop::TakeStatistics() {
    const std::lock_guard lock(mutex_);
    return std::exchange(statistics_, {});
}

std::chrono::microseconds ScanLoop::LateTolerance(int scanMs) {
    // A 100 ms period allows 10000 microseconds; a 5 ms period would allow 500 and is raised to
    // 1000.
    return std::max(std::chrono::microseconds(1000), std::chrono::microseconds(scanMs) * 100);
}

void ScanLoop::Run(std::stop_token stop) {
    // Guards no data; the timed wait just needs a lock. The predicate is always false, so only the
    // due time or a stop request ends the wait.
    std::mutex sleep;
    auto due = Clock::now();
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(sleep);
            wake_.wait_until(lock, stop, due, [] { return false; });
        }
        if (stop.stop_requested())
            return;
        const auto lateBy = Clock::now() - due;
        ScanOnce();
        // Read after the scan, because ScanOnce may have swapped in a runtime with another period.
        const auto period = std::chrono::milliseconds(runtime_->ScanMs());
        due += period;
        long long missed = 0;
        if (const auto now = Clock::now(); now > due) {
            // With a 100 ms period, a scan due at 0 that ends at 250 has due = 100, so 150 / 100 +
            // 1 = 2 scans are missed and the next is due at 300.
            missed = (now - due) / period + 1;
            due += missed * period;
        }
        Count(lateBy, missed, runtime_->ScanMs());
        if (hooks_.published)
            hooks_.published();
    }
}

void ScanLoop::ScanOnce() {
    // Declared outside the locked block so that the old runtime is destroyed after the lock is
    // released, and no peer waits for it.
    std::unique_ptr<PlcRuntime> replaced;
    {
        const std::lock_guard lock(mutex_);
        if (next_) {
            replaced = std::exchange(runtime_, std::move(next_));
            // Statement numbers mean other statements in the new program, so its faults must be
            // told afresh.
            faulting_.clear();
        }
        // Every input is handed over on each scan, which is how a newly swapped runtime gets them.
        for (int n = 0; n < kDeviceCount; ++n)
            runtime_->SetInput(n, inputs_[static_cast<size_t>(n)] != 0);
        for (const auto& [n, value] : registerWrites_)
            runtime_->SetRegister(n, value);
        registerWrites_.clear();
    }
    std::set<int> faulting;
    for (const RunFault& fault : runtime_->Scan()) {
        faulting.insert(fault.statement);
        // A fault that repeats scan after scan is told once, when it starts.
        if (!faulting_.count(fault.statement) && hooks_.faultStarted)
            hooks_.faultStarted(fault);
    }
    faulting_ = std::move(faulting);
    const DeviceImage image = runtime_->Image();
    {
        const std::lock_guard lock(mutex_);
        published_ = image;
    }
}

void ScanLoop::Count(Clock::duration lateBy, long long missed, int scanMs) {
    const auto late = std::chrono::duration_cast<std::chrono::microseconds>(lateBy);
    const std::lock_guard lock(mutex_);
    ++statistics_.scans;
    statistics_.missed += missed;
    if (late > LateTolerance(scanMs))
        ++statistics_.late;
    statistics_.latestMicroseconds =
        std::max<long long>(statistics_.latestMicroseconds, late.count());
}

}  // namespace vornlet
