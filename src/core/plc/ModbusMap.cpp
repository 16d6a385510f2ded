// The Modbus map of the device image and the program: blocks for a poll and their decoding.
#include "core/plc/ModbusMap.h"

#include <algorithm>

namespace vornlet {

// Ties the controller's device image to Modbus addresses and back. Coil and register numbers are
// the image's own bit and word indexes, so a block's values are stored at its addresses unchanged.
// ImagePoll walks the blocks from ImageReadBlocks in order: Next shows the current one, and Take
// stores its values and moves on.
int InputCoil(int input) {
    return BitIndex({DeviceType::X, input});
}

int DataRegister(int number) {
    return WordIndex({DeviceType::D, number});
}

// The last block of a table takes what is left: 768 registers at 125 a read make six full blocks
// and one of 18, while 1536 coils fit in one.
std::vector<ModbusBlock> ImageReadBlocks() {
    std::vector<ModbusBlock> blocks;
    const auto cut = [&blocks](ModbusTable table, int total, int limit) {
        for (int first = 0; first < total; first += limit)
            blocks.push_back({table, first, std::min(limit, total - first)});
    };
    cut(ModbusTable::Coils, kModbusCoilCount, kModbusMaxReadBits);
    cut(ModbusTable::HoldingRegisters, kModbusRegisterCount, kModbusMaxReadRegisters);
    blocks.push_back(
        {ModbusTable::InputRegisters, kModbusProgramRegister, kModbusProgramRegisterCount});
    return blocks;
}

// Splits each 32-bit value into two words: 70000 lines become 1 and 4464.
std::array<uint16_t, kModbusProgramRegisterCount> ProgramRegisters(const ProgramStamp& program) {
    const auto high = [](uint32_t value) { return static_cast<uint16_t>(value >> 16); };
    const auto low = [](uint32_t value) { return static_cast<uint16_t>(value & 0xFFFFu); };
    return {high(program.lines), low(program.lines), high(program.crc), low(program.crc)};
}

std::optional<ProgramStamp> ProgramOfRegisters(const std::vector<uint16_t>& values) {
    if (values.size() != static_cast<size_t>(kModbusProgramRegisterCount))
        return std::nullopt;
    // Widening before the shift keeps a high word of 0x8000 or more out of the sign bit of an int.
    const auto word = [](uint16_t high, uint16_t low) {
        return (static_cast<uint32_t>(high) << 16) | low;
    };
    return ProgramStamp{word(values[0], values[1]), word(values[2], values[3])};
}

bool StoreBlock(DeviceImage& image, const ModbusBlock& block, const std::vector<uint16_t>& values) {
    if (block.table == ModbusTable::InputRegisters)
        return false;
    const bool coils = block.table == ModbusTable::Coils;
    const int size = coils ? kModbusCoilCount : kModbusRegisterCount;
    // Everything is checked before the first store, so a refusal can't leave half a block behind.
    if (block.first < 0 || block.count < 0 || block.first + block.count > size ||
        values.size() != static_cast<size_t>(block.count))
        return false;
    for (int k = 0; k < block.count; ++k) {
        const auto at = static_cast<size_t>(block.first + k);
        const uint16_t value = values[static_cast<size_t>(k)];
        if (coils) {
            image.bits[at] = value != 0 ? 1 : 0;
        } else {
            // The same 16 bits are read as signed: 0xFFFF is stored as -1.
            image.words[at] = static_cast<int16_t>(value);
        }
    }
    return true;
}

const ModbusBlock* ImagePoll::Next() const {
    return Complete() ? nullptr : &blocks_[next_];
}

// The position advances only after a successful store, so after a refusal Next still returns the
// same block.
bool ImagePoll::Take(const std::vector<uint16_t>& values) {
    if (Complete())
        return false;
    const ModbusBlock& block = blocks_[next_];
    // StoreBlock refuses this table, so the program's values are decoded here.
    if (block.table == ModbusTable::InputRegisters) {
        const std::optional<ProgramStamp> program = ProgramOfRegisters(values);
        if (!program)
            return false;
        program_ = *program;
    } else if (!StoreBlock(image_, block, values)) {
        return false;
    }
    ++next_;
    return true;
}

}  // namespace vornlet
