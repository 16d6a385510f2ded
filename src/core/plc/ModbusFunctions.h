// The Modbus functions the controller serves over the tables of its map (plc/ModbusMap.h): one
// request's PDU in, its response PDU out, with the exceptions of the Modbus application
// protocol and the writes the request made.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/plc/ModbusMap.h"

namespace vornlet {

// The tables a client sees: the coils (the discrete inputs read the same bits), the holding
// registers and the input registers.
struct ModbusTables {
    std::vector<uint8_t> coils = std::vector<uint8_t>(kModbusCoilCount);
    std::vector<uint16_t> holding = std::vector<uint16_t>(kModbusRegisterCount);
    std::vector<uint16_t> input = std::vector<uint16_t>(kModbusInputRegisterCount);
};

enum class ModbusException : uint8_t {
    IllegalFunction = 1,
    IllegalDataAddress = 2,
    IllegalDataValue = 3,
};

// One coil or holding register a request wrote.
struct ModbusWrite {
    bool coil = false;
    int address = 0;
    uint16_t value = 0;

    bool operator==(const ModbusWrite&) const = default;
};

struct ModbusAnswer {
    // False when the request's length is not the one its own fields give: the frame that
    // carried it lied, and nothing after it on the connection can be trusted.
    bool framed = true;
    std::vector<uint8_t> response;
    std::vector<ModbusWrite> writes;
};

// The PDU is the function code and its data. Every code is answered: an unknown one with
// exception 01, a quantity or value out of the function's range with 03, an address outside
// the map or a write where the map allows none with 02, each with the code's high bit set.
ModbusAnswer AnswerRequest(std::span<const uint8_t> pdu, ModbusTables& tables);

}  // namespace vornlet
