// The editor's simulation of its own program: the controller's runtime on the compiled
// listing, inputs set from the desk, and the live images after every scan.
#pragma once

#include <string>
#include <vector>

#include "core/live/LiveSource.h"
#include "core/plc/PlcProgram.h"
#include "core/plc/PlcRuntime.h"

namespace vornlet {

class LiveSimulation : public LiveSource {
public:
    static constexpr size_t kHistoryScans = LiveImages::kHistoryScans;

    // listing: the statement lines, END included; rows and rungs: the sheet they came from.
    // Fails with the loader's ProgramError when the listing cannot run.
    LiveSimulation(const std::vector<std::string>& listing, std::vector<std::string> rows,
                   std::vector<RungRows> rungs, int scanMs = PlcRuntime::kDefaultScanMs);

    // One scan; the power flow then shows its result.
    std::vector<RunFault> Step();
    // Back to the start: every device, input and force cleared, no scan run, no history.
    void Reset();

    // An input set from the desk keeps its value until set again (it is forced).
    void SetInput(int n, bool on) override;
    void ToggleInput(int n) { SetInput(n, !InputOn(n)); }
    bool InputOn(int n) const override { return runtime_.Input(n); }
    bool Forced(int n) const { return images_.Forced(n); }
    // A data register written between scans; the image shows it at once.
    void SetRegister(int n, int16_t value) override;

    LiveImages& Images() override { return images_; }
    const DeviceImage& Image() const { return images_.Image(); }
    LiveDiagram& Diagram() { return images_.Diagram(); }
    const std::vector<int>& Inputs() const { return images_.Inputs(); }
    const std::vector<int>& Outputs() const { return images_.Outputs(); }
    long long ScanCount() const { return images_.Count(); }
    int ScanMs() const { return runtime_.ScanMs(); }
    // The images after the last scans, oldest first.
    const std::deque<DeviceImage>& History() const { return images_.History(); }

private:
    PlcProgram program_;
    PlcRuntime runtime_;
    LiveImages images_;
};

}  // namespace vornlet
