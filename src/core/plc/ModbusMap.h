// The controller's device image as Modbus TCP carries it: coils (and the discrete inputs that
// mirror them) in the order of the device memory's bits, holding registers in the order of its
// words. The inputs X and the registers D are the part a client may write. Input registers
// tell which program the controller runs. The reads of one poll of the whole image and the
// program, and the decoding of what they bring.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/plc/PlcRuntime.h"
#include "core/plc/ProgramStamp.h"
#include "core/transfer/NetworkDefaults.h"

namespace vornlet {

// Coils 0-1535: X, Y, M, S, T contacts, C contacts; holding registers 0-767: D, T and C values.
inline constexpr int kModbusCoilCount = kBitCount;
inline constexpr int kModbusRegisterCount = kWordCount;
// Coils and holding registers below these addresses are writable: X000-X255, D000-D255.
inline constexpr int kModbusWritableCoils = kDeviceCount;
inline constexpr int kModbusWritableRegisters = kDeviceCount;
// Input registers 0-3: the program the controller runs (ProgramStamp), the count of its lines
// in 0-1 and their CRC-32 in 2-3, each as two words, high word first; all zero: no program.
inline constexpr int kModbusProgramRegister = 0;
inline constexpr int kModbusProgramRegisterCount = 4;
inline constexpr int kModbusInputRegisterCount =
    kModbusProgramRegister + kModbusProgramRegisterCount;
// The most one request may carry, by the Modbus application protocol: reads of bits and of
// registers, writes of bits and of registers, and the write of a read/write request.
inline constexpr int kModbusMaxReadBits = 2000;
inline constexpr int kModbusMaxReadRegisters = 125;
inline constexpr int kModbusMaxWriteBits = 1968;
inline constexpr int kModbusMaxWriteRegisters = 123;
inline constexpr int kModbusMaxReadWriteRegisters = 121;
// The unit identifier the controller answers; requests to any other are not answered.
inline constexpr int kModbusUnit = 1;

// The coil that input X n is written to, and the holding register of D n.
int InputCoil(int input);
int DataRegister(int number);

enum class ModbusTable : uint8_t { Coils, HoldingRegisters, InputRegisters };

// The input registers kModbusProgramRegister and on, as the controller serves them.
std::array<uint16_t, kModbusProgramRegisterCount> ProgramRegisters(const ProgramStamp& program);

struct ModbusBlock {
    ModbusTable table = ModbusTable::Coils;
    int first = 0;
    int count = 0;

    bool operator==(const ModbusBlock&) const = default;
};

// The reads of one poll: the whole image in address order, each within a request's limit, and
// last the program registers.
std::vector<ModbusBlock> ImageReadBlocks();

// Stores the values a read of the block brought into the image: coils as bits (any value but
// zero is on), holding registers as signed words. False, and the image untouched, when the
// values do not fill the block exactly or the block lies outside the image's tables.
bool StoreBlock(DeviceImage& image, const ModbusBlock& block, const std::vector<uint16_t>& values);

// The program that the values of the program registers tell; nothing when they are not
// exactly those registers' count.
std::optional<ProgramStamp> ProgramOfRegisters(const std::vector<uint16_t>& values);

// One poll of the image and the program, read block by block: the block to ask for next, the
// values stored as they come, and the image and the program once every block is in.
class ImagePoll {
public:
    ImagePoll() : blocks_(ImageReadBlocks()) {}

    // The block to read next; nullptr once the poll is complete.
    const ModbusBlock* Next() const;
    // Stores the next block's values; false when they do not fit it (the poll is then of no use).
    bool Take(const std::vector<uint16_t>& values);
    bool Complete() const { return next_ == blocks_.size(); }
    const DeviceImage& Image() const { return image_; }
    const ProgramStamp& Program() const { return program_; }

private:
    std::vector<ModbusBlock> blocks_;
    size_t next_ = 0;
    DeviceImage image_;
    ProgramStamp program_;
};

}  // namespace vornlet
