// The exceptions that carry the system's own error texts to the application's error handler.
#pragma once

#include <stdexcept>
#include <string>

namespace vornlet {

// Base of every error the user can meet; what() is the text shown in the error box.
class VornletError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list: "List index out of bounds (%d)".
class ListIndexError : public VornletError {
public:
    explicit ListIndexError(long long index);
    long long Index() const { return index_; }

private:
    long long index_;
};

// A field that should hold a decimal integer: "'%s' is not a valid integer value".
class ConversionError : public VornletError {
public:
    explicit ConversionError(const std::string& text);
};

// A ladder file too short to hold its length field: "Stream read error".
class StreamReadError : public VornletError {
public:
    StreamReadError();
};

// A compressed part that zlib cannot inflate: "error".
class ZlibError : public VornletError {
public:
    ZlibError();
};

// A file that exists but cannot be read: "Cannot open file %s", followed by the operating
// system's reason when there is one ("Cannot open file prog.txt: Permission denied").
class FileOpenError : public VornletError {
public:
    explicit FileOpenError(const std::string& name, const std::string& reason = {});
};

// A file that cannot be created or written: "Cannot create file %s", followed by the
// operating system's reason when there is one ("...: No space left on device").
class FileCreateError : public VornletError {
public:
    explicit FileCreateError(const std::string& name, const std::string& reason = {});
};

// The operating system's text for an error number, as strerror gives it.
std::string SystemReason(int errorNumber);

}  // namespace vornlet
