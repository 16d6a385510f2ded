// Message texts of the system's errors.
#include "sheet/Errors.h"

namespace vornlet {

ListIndexError::ListIndexError(long long index)
    : VornletError("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

ConversionError::ConversionError(const std::string& text)
    : VornletError("'" + text + "' is not a valid integer value") {}

StreamReadError::StreamReadError() : VornletError("Stream read error") {}

ZlibError::ZlibError() : VornletError("error") {}

FileOpenError::FileOpenError(const std::string& name) : VornletError("Cannot open file " + name) {}

FileCreateError::FileCreateError(const std::string& name)
    : VornletError("Cannot create file " + name) {}

}  // namespace vornlet
