// The editor's simulation of its own program: the controller's runtime on the compiled
// listing, inputs set from the desk, the power flow of the diagram after every scan, and the
// images of the last scans for the timing chart.
#pragma once

#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "live/PowerFlow.h"
#include "plc/PlcProgram.h"
#include "plc/PlcRuntime.h"

namespace vornlet {

// The value an operand text names in the image: a constant, a D register or the current value
// of a timer or counter; nothing for a bit device or a text that names no device.
std::optional<int> OperandValue(const DeviceImage& image, std::string_view text);

// The devices of one type the statements name, by number, each once.
std::vector<int> DevicesNamed(const std::vector<std::string>& listing, DeviceType type);

class LiveSimulation {
public:
    // Scans kept for the timing chart.
    static constexpr size_t kHistoryScans = 400;

    // listing: the statement lines, END included; rows and rungs: the sheet they came from.
    // Fails with the loader's ProgramError when the listing cannot run.
    LiveSimulation(const std::vector<std::string>& listing, std::vector<std::string> rows,
                   std::vector<RungRows> rungs, int scanMs = PlcRuntime::kDefaultScanMs);

    // One scan; the power flow then shows its result.
    std::vector<RunFault> Step();
    // Back to the start: every device, input and force cleared, no scan run, no history.
    void Reset();

    // An input set from the desk keeps its value until set again (it is forced).
    void SetInput(int n, bool on);
    void ToggleInput(int n) { SetInput(n, !InputOn(n)); }
    bool InputOn(int n) const { return runtime_.Input(n); }
    bool Forced(int n) const { return forced_.test(static_cast<size_t>(n)); }
    // A data register written between scans; the image shows it at once.
    void SetRegister(int n, int16_t value);

    const DeviceImage& Image() const { return now_; }
    LiveDiagram& Diagram() { return diagram_; }
    const std::vector<int>& Inputs() const { return inputs_; }
    const std::vector<int>& Outputs() const { return outputs_; }
    long long ScanCount() const { return scans_; }
    int ScanMs() const { return runtime_.ScanMs(); }
    // The images after the last scans, oldest first.
    const std::deque<DeviceImage>& History() const { return history_; }

private:
    PlcProgram program_;
    PlcRuntime runtime_;
    LiveDiagram diagram_;
    std::vector<int> inputs_;
    std::vector<int> outputs_;
    std::bitset<kDeviceCount> forced_;
    DeviceImage now_;
    DeviceImage before_;
    std::deque<DeviceImage> history_;
    long long scans_ = 0;
};

}  // namespace vornlet
