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

// A file that exists but cannot be read: "Cannot open file %s".
class FileOpenError : public VornletError {
public:
    explicit FileOpenError(const std::string& name);
};

// A file that cannot be created or written: "Cannot create file %s".
class FileCreateError : public VornletError {
public:
    explicit FileCreateError(const std::string& name);
};

}  // namespace vornlet
