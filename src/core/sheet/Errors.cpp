// Message texts of the system's errors.
#include "sheet/Errors.h"

#include <cstring>

namespace vornlet {

ListIndexError::ListIndexError(long long index)
    : VornletError("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

ConversionError::ConversionError(const std::string& text)
    : VornletError("'" + text + "' is not a valid integer value") {}

StreamReadError::StreamReadError() : VornletError("Stream read error") {}

ZlibError::ZlibError() : VornletError("error") {}

namespace {

std::string WithReason(std::string text, const std::string& reason) {
    if (!reason.empty())
        text.append(": ").append(reason);
    return text;
}

}  // namespace

FileOpenError::FileOpenError(const std::string& name, const std::string& reason)
    : VornletError(WithReason("Cannot open file " + name, reason)) {}

FileCreateError::FileCreateError(const std::string& name, const std::string& reason)
    : VornletError(WithReason("Cannot create file " + name, reason)) {}

std::string SystemReason(int errorNumber) {
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace vornlet
