// The TCP client of a Send: one connection, the listing's lines handed to it one by one,
// nothing read back, and a bounded wait at every step.
#pragma once

#include <string>
#include <vector>

#include "transfer/SendResult.h"

namespace vornlet {

class ListingSender {
public:
    // A peer that does not answer would otherwise hold the editor for the operating system's
    // connect time-out, which is minutes.
    static constexpr int kConnectTimeoutMs = 3000;
    // A peer that stops reading would otherwise hold it for ever.
    static constexpr int kStallTimeoutMs = 5000;

    // A host name or address; a port number or service name.
    std::string remoteHost = "127.0.0.1";
    std::string remotePort = "5001";

    // Connects, hands each line to the socket, waits until the operating system has taken
    // every byte, and disconnects in every case. Waits in a local event loop, so a
    // QCoreApplication must exist and windows keep repainting meanwhile. Never throws.
    SendResult SendLines(const std::vector<std::string>& lines) const;

    // Sends the listing of the statement-list grid as it stands now.
    SendResult SendListing() const;
};

}  // namespace vornlet
