// The sentence that reports a Send.
#include "core/transfer/SendResult.h"

namespace vornlet {

namespace {

// Words the outcome of a Send as one of three sentences: nothing sent, all lines sent, or some of
// them, the first and last ending in the failure.
std::string Destination(const SendResult& result) {
    return " sent to " + result.host + " port " + result.port;
}

}  // namespace

std::string SendResultText(const SendResult& result) {
    if (!result.connected)
        return "Nothing" + Destination(result) + ": " + result.failure;
    if (result.Complete()) {
        // Only 1 takes the singular; an empty listing reads "0 lines".
        const char* const noun = result.lineCount == 1 ? " line" : " lines";
        return std::to_string(result.lineCount) + noun + Destination(result);
    }
    return std::to_string(result.linesSent) + " of " + std::to_string(result.lineCount) + " lines" +
           Destination(result) + ": " + result.failure;
}

}  // namespace vornlet
