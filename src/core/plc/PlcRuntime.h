// The controller's scan: a loaded program run against the device memory, one scan at a time,
// with the input image taken at the start of each scan and every device starting at zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/plc/PlcProgram.h"

namespace vornlet {

// The devices a program can see: bits X Y M S, T and C contacts; words D, T and C values.
struct DeviceImage {
    std::array<uint8_t, kBitCount> bits{};
    std::array<int16_t, kWordCount> words{};

    bool Bit(DeviceType type, int n) const;
    int16_t Word(DeviceType type, int n) const;
};

// One device whose value differs between two images.
struct DeviceChange {
    Operand device;
    int value = 0;
};

// The Y, M, S bits, T and C contacts and D registers that differ, in this order, each by
// number.
std::vector<DeviceChange> ChangedDevices(const DeviceImage& before, const DeviceImage& after);

struct RunFault {
    int statement = 0;  // numbered from 0, as the listing numbers them
    std::string reason;
};

class PlcRuntime {
public:
    static constexpr int kDefaultScanMs = 100;

    explicit PlcRuntime(PlcProgram program, int scanMs = kDefaultScanMs);

    // The input X n takes this value from the start of the next scan.
    void SetInput(int n, bool on) { inputs_[static_cast<size_t>(n)] = on ? 1 : 0; }
    bool Input(int n) const { return inputs_[static_cast<size_t>(n)] != 0; }
    // A data register written from outside, between scans.
    void SetRegister(int n, int16_t value) { words_[static_cast<size_t>(n)] = value; }

    // Runs one scan from statement 0 to END; gives the run-time faults it met.
    std::vector<RunFault> Scan();

    DeviceImage Image() const;
    // What each edge, pulse and counter remembers of its last result, by memory slot: the rest
    // of the state a scan carries to the next.
    const std::vector<uint8_t>& Remembered() const { return remembered_; }
    int ScanMs() const { return scanMs_; }
    size_t StatementCount() const { return program_.code.size(); }

private:
    PlcProgram program_;
    int scanMs_;
    std::array<uint8_t, kDeviceCount> inputs_{};
    std::array<uint8_t, kBitCount> bits_{};
    std::vector<int16_t> words_;       // D, T values, C values, then the program's constants
    std::vector<uint8_t> results_;     // the block stack, one slot per depth
    std::vector<uint8_t> remembered_;  // each edge's, pulse's and counter's last result
    std::array<int32_t, kDeviceCount> timerMs_{};
};

}  // namespace vornlet
