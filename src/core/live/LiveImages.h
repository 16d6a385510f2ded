// What live mode shows of a running program, whoever runs it: the image after the last scan
// or poll and the one before it, the power flow of the diagram for them, the images kept for
// the timing chart, the program's inputs and outputs, and the inputs set from the desk.
#pragma once

#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/live/PowerFlow.h"
#include "core/plc/PlcRuntime.h"

namespace vornlet {

// The value an operand text names in the image: a constant, a D register or the current value
// of a timer or counter; nothing for a bit device or a text that names no device.
std::optional<int> OperandValue(const DeviceImage& image, std::string_view text);

// The devices of one type the statements name, by number, each once.
std::vector<int> DevicesNamed(const std::vector<std::string>& listing, DeviceType type);

class LiveImages {
public:
    // Images kept for the timing chart.
    static constexpr size_t kHistoryScans = 400;

    // listing: the statement lines, END included; rows and rungs: the sheet they came from.
    LiveImages(const std::vector<std::string>& listing, std::vector<std::string> rows,
               std::vector<RungRows> rungs);

    // The image after a scan, or a poll of the controller: the one before it is kept for
    // the edge contacts, and it joins the history.
    void Take(const DeviceImage& image);
    // The image changed between two scans (a register written): shown at once, no new scan.
    void Amend(const DeviceImage& image);
    // No scan yet: every device zero, no history, no input set from the desk.
    void Clear();

    // An input set from the desk is marked on its contacts.
    void MarkForced(int n) { forced_.set(static_cast<size_t>(n)); }
    bool Forced(int n) const { return forced_.test(static_cast<size_t>(n)); }

    const DeviceImage& Image() const { return now_; }
    LiveDiagram& Diagram() { return diagram_; }
    const std::vector<int>& Inputs() const { return inputs_; }
    const std::vector<int>& Outputs() const { return outputs_; }
    // Images taken since the start or the last Clear.
    long long Count() const { return count_; }
    // The last images taken, oldest first.
    const std::deque<DeviceImage>& History() const { return history_; }

private:
    LiveDiagram diagram_;
    std::vector<int> inputs_;
    std::vector<int> outputs_;
    std::bitset<kDeviceCount> forced_;
    DeviceImage now_;
    DeviceImage before_;
    std::deque<DeviceImage> history_;
    long long count_ = 0;
};

}  // namespace vornlet
