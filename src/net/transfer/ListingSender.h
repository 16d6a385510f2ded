// The blocking form of a Send, for a program without windows: one ListingSendJob run to its
// end.
#pragma once

#include <string>
#include <vector>

#include "core/transfer/NetworkDefaults.h"
#include "core/transfer/SendResult.h"
#include "net/transfer/ListingSendJob.h"

namespace vornlet {

class ListingSender {
public:
    // A host name or address; a port number or service name.
    std::string remoteHost = "127.0.0.1";
    std::string remotePort = std::to_string(kProgramPort);

    // Sends the lines as a ListingSendJob does and returns when it has finished. Runs an event
    // loop of its own meanwhile, so a QCoreApplication must exist; a program with windows
    // starts a ListingSendJob instead and goes on. Never throws.
    SendResult SendLines(const std::vector<std::string>& lines) const;

    // Sends the listing of the statement-list grid as it stands now.
    SendResult SendListing() const;
};

}  // namespace vornlet
