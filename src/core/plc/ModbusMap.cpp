// The Modbus map of the device image: blocks for a poll and their decoding.
#include "plc/ModbusMap.h"

#include <algorithm>

namespace vornlet {

// Splits the device image into Modbus reads and puts the values they bring back into it. A poll
// alternates Next and Take: Take decodes through StoreBlock and moves to the following block only
// when that succeeds.
int InputCoil(int input) {
    return BitIndex({DeviceType::X, input});
}

int DataRegister(int number) {
    return WordIndex({DeviceType::D, number});
}

std::vector<ModbusBlock> ImageReadBlocks() {
    std::vector<ModbusBlock> blocks;
    const auto cut = [&blocks](ModbusTable table, int total, int limit) {
        // The 1536 coils fit in one read of 2000; the 768 registers take seven, six of 125 and a
        // last one of 18 from address 750.
        for (int first = 0; first < total; first += limit)
            blocks.push_back({table, first, std::min(limit, total - first)});
    };
    cut(ModbusTable::Coils, kModbusCoilCount, kModbusMaxReadBits);
    cut(ModbusTable::HoldingRegisters, kModbusRegisterCount, kModbusMaxReadRegisters);
    return blocks;
}

bool StoreBlock(DeviceImage& image, const ModbusBlock& block, const std::vector<uint16_t>& values) {
    const bool coils = block.table == ModbusTable::Coils;
    const int size = coils ? kModbusCoilCount : kModbusRegisterCount;
    if (block.first < 0 || block.count < 0 || block.first + block.count > size ||
        values.size() != static_cast<size_t>(block.count))
        return false;
    for (int k = 0; k < block.count; ++k) {
        const auto at = static_cast<size_t>(block.first + k);
        const uint16_t value = values[static_cast<size_t>(k)];
        if (coils) {
            image.bits[at] = value != 0 ? 1 : 0;
        } else {
            // Keeps the 16 bits and reads them as signed, so 65535 becomes -1.
            image.words[at] = static_cast<int16_t>(value);
        }
    }
    return true;
}

const ModbusBlock* ImagePoll::Next() const {
    return Complete() ? nullptr : &blocks_[next_];
}

bool ImagePoll::Take(const std::vector<uint16_t>& values) {
    // Complete is tested first because next_ is then one past the last block.
    if (Complete() || !StoreBlock(image_, blocks_[next_], values))
        return false;
    ++next_;
    return true;
}

}  // namespace vornlet
