// The checks run in the order the protocol gives: the function code, then the quantities and
// values, then the addresses; a request that fails one changes nothing.
#include "core/plc/ModbusFunctions.h"

namespace vornlet {

namespace {

// Answers one Modbus request by reading or changing the controller's tables. AnswerRequest picks a
// handler by function code; the handler reads its fields through Fields and builds its reply
// through a Responder, which also logs the writes it makes. A request whose length doesn't fit its
// own fields comes back unframed with no response, while a refused one becomes a two-byte
// exception. Handlers finish their checks before the first write, because nothing here can undo
// one.
constexpr uint8_t kReadCoils = 1;
constexpr uint8_t kReadDiscreteInputs = 2;
constexpr uint8_t kReadHoldingRegisters = 3;
constexpr uint8_t kReadInputRegisters = 4;
constexpr uint8_t kWriteSingleCoil = 5;
constexpr uint8_t kWriteSingleRegister = 6;
constexpr uint8_t kWriteMultipleCoils = 15;
constexpr uint8_t kWriteMultipleRegisters = 16;
constexpr uint8_t kMaskWriteRegister = 22;
constexpr uint8_t kReadWriteMultipleRegisters = 23;

// The request's data after the function code, read word by word.
class Fields {
public:
    explicit Fields(std::span<const uint8_t> data) : data_(data) {}
    size_t Size() const { return data_.size(); }
    // Joins two bytes, high byte first, so 0x01 0x2C reads as 300. There is no bounds check: each
    // handler must establish the size before it reads a field.
    uint16_t Word(size_t at) const {
        return static_cast<uint16_t>((data_[at] << 8) | data_[at + 1]);
    }
    uint8_t Byte(size_t at) const { return data_[at]; }

private:
    std::span<const uint8_t> data_;
};

// Collects the reply and the write log of a single request. Done, Exception and Unframed move the
// answer out, so one of them must be the last call and a Responder is not reused.
class Responder {
public:
    Responder(uint8_t code, ModbusTables& tables) : code_(code), tables_(tables) {
        answer_.response.push_back(code);
    }

    // Discards even the function code the constructor put in, leaving the response empty.
    ModbusAnswer Unframed() {
        answer_ = {};
        answer_.framed = false;
        return std::move(answer_);
    }

    // Replaces whatever was gathered: function 3 with IllegalDataAddress gives the bytes 0x83
    // 0x02. It empties the log but doesn't restore the tables, so it must come before any write.
    ModbusAnswer Exception(ModbusException exception) {
        answer_.response = {static_cast<uint8_t>(code_ | 0x80), static_cast<uint8_t>(exception)};
        answer_.writes.clear();
        return std::move(answer_);
    }

    ModbusAnswer Done() { return std::move(answer_); }

    void Byte(uint8_t value) { answer_.response.push_back(value); }
    void Word(uint16_t value) {
        Byte(static_cast<uint8_t>(value >> 8));
        Byte(static_cast<uint8_t>(value & 0xFF));
    }

    // Writes a byte count and then the bits, the first one in the lowest bit of the first byte.
    // Ten bits give a count of 2, and the upper six bits of the second byte stay zero. The caller
    // has checked the range.
    void Bits(const std::vector<uint8_t>& table, int first, int count) {
        Byte(static_cast<uint8_t>((count + 7) / 8));
        for (int k = 0; k < count; k += 8) {
            uint8_t packed = 0;
            for (int b = 0; b < 8 && k + b < count; ++b)
                packed |=
                    static_cast<uint8_t>((table[static_cast<size_t>(first + k + b)] ? 1 : 0) << b);
            Byte(packed);
        }
    }

    // The byte count has to fit one byte; the limit of 125 registers that callers enforce makes it
    // at most 250.
    void Words(const std::vector<uint16_t>& table, int first, int count) {
        Byte(static_cast<uint8_t>(2 * count));
        for (int k = 0; k < count; ++k)
            Word(table[static_cast<size_t>(first + k)]);
    }

    // Changes the table and logs the change together, so the log holds the writes in the order
    // they were made, including those that leave the value as it was.
    void WriteCoil(int address, bool on) {
        tables_.coils[static_cast<size_t>(address)] = on ? 1 : 0;
        answer_.writes.push_back({true, address, static_cast<uint16_t>(on ? 1 : 0)});
    }

    void WriteRegister(int address, uint16_t value) {
        tables_.holding[static_cast<size_t>(address)] = value;
        answer_.writes.push_back({false, address, value});
    }

private:
    uint8_t code_;
    ModbusTables& tables_;
    ModbusAnswer answer_;
};

// Both numbers come from 16-bit fields, so neither is negative and the sum is formed in int
// without wrapping. With 1536 coils, one coil at 1535 passes and two do not.
bool Within(int first, int count, int size) {
    return first + count <= size;
}

// The limit is the size of the table passed in, so one routine serves any bit table.
ModbusAnswer ReadBits(Responder& out, const Fields& in, const std::vector<uint8_t>& table) {
    if (in.Size() != 4)
        return out.Unframed();
    const int first = in.Word(0);
    const int count = in.Word(2);
    if (count < 1 || count > kModbusMaxReadBits)
        return out.Exception(ModbusException::IllegalDataValue);
    if (!Within(first, count, static_cast<int>(table.size())))
        return out.Exception(ModbusException::IllegalDataAddress);
    out.Bits(table, first, count);
    return out.Done();
}

ModbusAnswer ReadWords(Responder& out, const Fields& in, const std::vector<uint16_t>& table) {
    if (in.Size() != 4)
        return out.Unframed();
    const int first = in.Word(0);
    const int count = in.Word(2);
    if (count < 1 || count > kModbusMaxReadRegisters)
        return out.Exception(ModbusException::IllegalDataValue);
    if (!Within(first, count, static_cast<int>(table.size())))
        return out.Exception(ModbusException::IllegalDataAddress);
    out.Words(table, first, count);
    return out.Done();
}

// The single writes answer with the request itself.
ModbusAnswer WriteSingleCoil(Responder& out, const Fields& in) {
    if (in.Size() != 4)
        return out.Unframed();
    const int address = in.Word(0);
    const uint16_t value = in.Word(2);
    // Only these two words stand for off and on; any other value is refused, not taken as on.
    if (value != 0x0000 && value != 0xFF00)
        return out.Exception(ModbusException::IllegalDataValue);
    if (address >= kModbusWritableCoils)
        return out.Exception(ModbusException::IllegalDataAddress);
    out.WriteCoil(address, value != 0);
    out.Word(static_cast<uint16_t>(address));
    out.Word(value);
    return out.Done();
}

ModbusAnswer WriteSingleRegister(Responder& out, const Fields& in) {
    if (in.Size() != 4)
        return out.Unframed();
    const int address = in.Word(0);
    const uint16_t value = in.Word(2);
    if (address >= kModbusWritableRegisters)
        return out.Exception(ModbusException::IllegalDataAddress);
    out.WriteRegister(address, value);
    out.Word(static_cast<uint16_t>(address));
    out.Word(value);
    return out.Done();
}

// The byte count that follows the header must be the rest of the request.
bool Counted(const Fields& in, size_t header) {
    // The first test makes sure the count byte exists before Byte reads it. With a header of 4 and
    // a count byte of 2, the data must be exactly 7 bytes.
    return in.Size() > header && in.Size() == header + 1 + in.Byte(header);
}

ModbusAnswer WriteMultipleCoils(Responder& out, const Fields& in) {
    if (!Counted(in, 4))
        return out.Unframed();
    const int first = in.Word(0);
    const int count = in.Word(2);
    // Counted has already matched the count byte to the length; here it must also match the
    // quantity. Ten coils need 2 bytes, and a disagreement is an exception, since the frame itself
    // is consistent.
    if (count < 1 || count > kModbusMaxWriteBits || in.Byte(4) != (count + 7) / 8)
        return out.Exception(ModbusException::IllegalDataValue);
    if (!Within(first, count, kModbusWritableCoils))
        return out.Exception(ModbusException::IllegalDataAddress);
    // Coil k comes from bit k % 8 of data byte k / 8, and the data starts at offset 5, after the
    // count byte. For k = 9 that is bit 1 of byte 6. Spare bits in the last byte are ignored.
    for (int k = 0; k < count; ++k)
        out.WriteCoil(first + k, (in.Byte(5 + static_cast<size_t>(k / 8)) >> (k % 8)) & 1);
    out.Word(static_cast<uint16_t>(first));
    out.Word(static_cast<uint16_t>(count));
    return out.Done();
}

ModbusAnswer WriteMultipleRegisters(Responder& out, const Fields& in) {
    if (!Counted(in, 4))
        return out.Unframed();
    const int first = in.Word(0);
    const int count = in.Word(2);
    if (count < 1 || count > kModbusMaxWriteRegisters || in.Byte(4) != 2 * count)
        return out.Exception(ModbusException::IllegalDataValue);
    if (!Within(first, count, kModbusWritableRegisters))
        return out.Exception(ModbusException::IllegalDataAddress);
    for (int k = 0; k < count; ++k)
        out.WriteRegister(first + k, in.Word(5 + 2 * static_cast<size_t>(k)));
    out.Word(static_cast<uint16_t>(first));
    out.Word(static_cast<uint16_t>(count));
    return out.Done();
}

// Bits set in the AND mask keep the register's value; the others are taken from the OR mask. A
// register of 0x1234 with masks 0xFF00 and 0x0056 becomes 0x1256. The reply repeats the address
// and masks, not the result.
ModbusAnswer MaskWriteRegister(Responder& out, const Fields& in, const ModbusTables& tables) {
    if (in.Size() != 6)
        return out.Unframed();
    const int address = in.Word(0);
    const uint16_t andMask = in.Word(2);
    const uint16_t orMask = in.Word(4);
    if (address >= kModbusWritableRegisters)
        return out.Exception(ModbusException::IllegalDataAddress);
    const uint16_t current = tables.holding[static_cast<size_t>(address)];
    out.WriteRegister(address, static_cast<uint16_t>((current & andMask) | (orMask & ~andMask)));
    out.Word(static_cast<uint16_t>(address));
    out.Word(andMask);
    out.Word(orMask);
    return out.Done();
}

// The write is done before the read, so the read shows what was written.
ModbusAnswer ReadWriteMultipleRegisters(Responder& out, const Fields& in,
                                        const ModbusTables& tables) {
    // The header is 8 bytes: start and quantity of the read, then start and quantity of the write.
    // The count byte covers the written values alone.
    if (!Counted(in, 8))
        return out.Unframed();
    const int readFirst = in.Word(0);
    const int readCount = in.Word(2);
    const int writeFirst = in.Word(4);
    const int writeCount = in.Word(6);
    if (readCount < 1 || readCount > kModbusMaxReadRegisters || writeCount < 1 ||
        writeCount > kModbusMaxReadWriteRegisters || in.Byte(8) != 2 * writeCount)
        return out.Exception(ModbusException::IllegalDataValue);
    // The read may span every holding register, the write only the writable ones. Both ranges are
    // tested first so that a bad read range can't leave the write done.
    if (!Within(readFirst, readCount, kModbusRegisterCount) ||
        !Within(writeFirst, writeCount, kModbusWritableRegisters))
        return out.Exception(ModbusException::IllegalDataAddress);
    for (int k = 0; k < writeCount; ++k)
        out.WriteRegister(writeFirst + k, in.Word(9 + 2 * static_cast<size_t>(k)));
    // This is the same table object the Responder writes to, which is how overlapping registers
    // return their new values.
    out.Words(tables.holding, readFirst, readCount);
    return out.Done();
}

}  // namespace

// An empty PDU has no function code to answer with, so it is reported as unframed before a
// Responder is made.
ModbusAnswer AnswerRequest(std::span<const uint8_t> pdu, ModbusTables& tables) {
    if (pdu.empty()) {
        ModbusAnswer answer;
        answer.framed = false;
        return answer;
    }
    const uint8_t code = pdu[0];
    Responder out(code, tables);
    // Offsets in the handlers therefore count from the byte after the function code.
    const Fields in(pdu.subspan(1));
    switch (code) {
        case kReadCoils:
        case kReadDiscreteInputs:
            return ReadBits(out, in, tables.coils);
        case kReadHoldingRegisters:
            return ReadWords(out, in, tables.holding);
        case kReadInputRegisters:
            return ReadWords(out, in, tables.input);
        case kWriteSingleCoil:
            return WriteSingleCoil(out, in);
        case kWriteSingleRegister:
            return WriteSingleRegister(out, in);
        case kWriteMultipleCoils:
            return WriteMultipleCoils(out, in);
        case kWriteMultipleRegisters:
            return WriteMultipleRegisters(out, in);
        case kMaskWriteRegister:
            return MaskWriteRegister(out, in, tables);
        case kReadWriteMultipleRegisters:
            return ReadWriteMultipleRegisters(out, in, tables);
        // The length of an unknown function can't be judged, so the request still counts as framed
        // and gets an exception.
        default:
            return out.Exception(ModbusException::IllegalFunction);
    }
}

}  // namespace vornlet
