// The editor's simulation: scans on request, the images before and after the last one, and
// the history the timing chart draws.
#include "live/LiveSimulation.h"

#include <algorithm>

#include "device/InstructionSet.h"

namespace vornlet {

std::optional<int> OperandValue(const DeviceImage& image, std::string_view text) {
    const OperandParse parsed = ParseOperand(text);
    if (!parsed.operand)
        return std::nullopt;
    const Operand& operand = *parsed.operand;
    switch (operand.type) {
        case DeviceType::K:
            return operand.value;
        case DeviceType::D:
        case DeviceType::T:
        case DeviceType::C:
            return image.Word(operand.type, operand.value);
        default:
            return std::nullopt;
    }
}

std::vector<int> DevicesNamed(const std::vector<std::string>& listing, DeviceType type) {
    std::bitset<kDeviceCount> seen;
    for (const std::string& line : listing) {
        const std::vector<std::string_view> words = StatementWords(line);
        for (size_t k = 1; k < words.size(); ++k) {
            const OperandParse parsed = ParseOperand(words[k]);
            if (parsed.operand && parsed.operand->type == type)
                seen.set(static_cast<size_t>(parsed.operand->value));
        }
    }
    std::vector<int> inputs;
    for (int n = 0; n < kDeviceCount; ++n) {
        if (seen.test(static_cast<size_t>(n)))
            inputs.push_back(n);
    }
    return inputs;
}

LiveSimulation::LiveSimulation(const std::vector<std::string>& listing,
                               std::vector<std::string> rows, std::vector<RungRows> rungs,
                               int scanMs)
    : program_(LoadProgram(listing)),
      runtime_(program_, scanMs),
      diagram_(std::move(rows), std::move(rungs)),
      inputs_(DevicesNamed(listing, DeviceType::X)),
      outputs_(DevicesNamed(listing, DeviceType::Y)) {
    diagram_.SetImages(now_, before_);
}

std::vector<RunFault> LiveSimulation::Step() {
    std::vector<RunFault> faults = runtime_.Scan();
    before_ = now_;
    now_ = runtime_.Image();
    diagram_.SetImages(now_, before_);
    history_.push_back(now_);
    if (history_.size() > kHistoryScans)
        history_.pop_front();
    ++scans_;
    return faults;
}

void LiveSimulation::Reset() {
    runtime_ = PlcRuntime(program_, runtime_.ScanMs());
    forced_.reset();
    now_ = DeviceImage{};
    before_ = DeviceImage{};
    history_.clear();
    scans_ = 0;
    diagram_.SetImages(now_, before_);
}

void LiveSimulation::SetInput(int n, bool on) {
    runtime_.SetInput(n, on);
    forced_.set(static_cast<size_t>(n));
}

void LiveSimulation::SetRegister(int n, int16_t value) {
    runtime_.SetRegister(n, value);
    now_ = runtime_.Image();
    diagram_.SetImages(now_, before_);
}

}  // namespace vornlet
