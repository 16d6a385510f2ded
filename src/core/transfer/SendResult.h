// What one Send achieved, and the sentence that tells the user.
#pragma once

#include <string>

namespace vornlet {

struct SendResult {
    std::string host;
    std::string port;
    // Whether the connection stood; when it did not, nothing was sent.
    bool connected = false;
    int lineCount = 0;
    // Lines handed to the socket and fully written to the operating system.
    int linesSent = 0;
    // Why the rest was not sent; empty when every line went.
    std::string failure;

    bool Complete() const { return connected && failure.empty() && linesSent == lineCount; }
};

// "3 lines sent to 127.0.0.1 port 5001", "Nothing sent to 127.0.0.1 port 5001: Connection
// refused", or "12 of 40 lines sent to 127.0.0.1 port 5001: <why the rest was not>".
std::string SendResultText(const SendResult& result);

}  // namespace vornlet
