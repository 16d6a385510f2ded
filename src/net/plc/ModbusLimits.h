// What one Modbus TCP peer may hold of the controller: connections, requests taken at a time,
// answers it leaves unread, and how long it may stay silent.
#pragma once

#include <QtGlobal>

namespace vornlet {

struct ModbusLimits {
    // The connection after this many is closed as soon as it is accepted.
    int maxConnections = 32;
    // A connection that brings no whole request for this long is closed.
    int idleMs = 60000;
    // Requests of one connection answered before the others have their turn; beyond them, and
    // beyond one request's worth of bytes each, the connection's bytes wait in the system.
    int requestsPerTurn = 16;
    // A connection whose unread answers pass this many bytes does not read them: it is closed.
    qint64 maxUnsentBytes = 64 * 1024;
};

}  // namespace vornlet
