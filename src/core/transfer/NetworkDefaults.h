// Where the programs meet on the network and how long they wait for each other: the ports
// that Send, the live monitor and vornlet-plc agree on, and the time limits of their links.
// Every program and library takes these from here; a test passes shorter limits of its own.
#pragma once

namespace vornlet {

// The controller's program port: where Send goes and vornlet-plc listens unless told otherwise.
inline constexpr int kProgramPort = 5001;
// Where vornlet-plc serves its devices over Modbus TCP, and the monitor looks for them, unless
// told otherwise.
inline constexpr int kModbusDefaultPort = 1502;

// A Send gives up on a peer that stands neither connected nor refused after this; a peer that
// does not answer would otherwise hold it for the operating system's connect time-out, which
// is minutes. The bound includes looking the host name up.
inline constexpr int kSendConnectMs = 3000;
// A Send gives up on a peer that takes no data for this long; it would otherwise wait for ever.
inline constexpr int kSendStallMs = 5000;

// The controller drops a program peer that sends nothing for this long.
inline constexpr int kProgramStallMs = 5000;
// The controller drops a program peer that has not closed after its program this long after
// it connected.
inline constexpr int kProgramDeadlineMs = 10000;

// The monitor counts a controller whose reply is later than this as lost.
inline constexpr int kMonitorReplyMs = 2000;
// The monitor gives up a connection that stands neither made nor refused after this and tries
// again.
inline constexpr int kMonitorConnectMs = 3000;
// How often the monitor tries a lost controller again.
inline constexpr int kMonitorReconnectMs = 1000;

}  // namespace vornlet
