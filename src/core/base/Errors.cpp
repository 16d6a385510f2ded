// Message texts of the system's errors.
#include "core/base/Errors.h"

#include <cstring>
#include <new>

namespace vornlet {

Place Place::File(std::string name, int line) {
    Place place = Lines(line, line);
    place.file = std::move(name);
    return place;
}

// Sets both ends and leaves the cell at -1. The order of first and last is not checked here.
Place Place::Lines(int first, int last) {
    Place place;
    place.line = first;
    place.lastLine = last;
    return place;
}

Place Place::Cell(int row, int column) {
    Place place;
    place.row = row;
    place.column = column;
    return place;
}

// Joins the two kinds of place: the line range counts from 1, the cell's row and column from 0.
Place Place::Rung(int firstLine, int lastLine, int row, int column) {
    Place place = Lines(firstLine, lastLine);
    place.row = row;
    place.column = column;
    return place;
}

Place Place::TextColumn(int column) {
    Place place;
    place.textColumn = column;
    return place;
}

Place Place::Element(long long localId) {
    Place place;
    place.element = localId;
    return place;
}

// The base class is initialised before the member, so the text is copied into runtime_error before
// problem is moved from. what() and Which().text therefore hold the same words.
VornletError::VornletError(Problem problem)
    : std::runtime_error(problem.text), problem_(std::move(problem)) {}

VornletError::VornletError(const std::string& text, Failure failure, Place place)
    : VornletError(Problem{text, std::move(place), failure}) {}

// Passes no Failure, so the base constructor's default, Damaged, applies.
ListIndexError::ListIndexError(long long index)
    : VornletError("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

ConversionError::ConversionError(const std::string& text)
    : VornletError("'" + text + "' is not a valid integer value") {}

StreamReadError::StreamReadError() : VornletError("Stream read error") {}

ZlibError::ZlibError() : VornletError("error") {}

namespace {

// An empty reason adds nothing, which keeps a message from ending in a bare colon.
std::string WithReason(std::string text, const std::string& reason) {
    if (!reason.empty())
        text.append(": ").append(reason);
    return text;
}

}  // namespace

FileOpenError::FileOpenError(const std::string& name, const std::string& reason)
    : VornletError(WithReason("Cannot open file " + name, reason), Failure::Damaged,
                   Place::File(name)) {}

FileCreateError::FileCreateError(const std::string& name, const std::string& reason)
    : VornletError(WithReason("Cannot create file " + name, reason), Failure::Damaged,
                   Place::File(name)) {}

OutOfMemoryError::OutOfMemoryError() : VornletError("Out of memory", Failure::OutOfMemory) {}

// Returns a copy, so the Problem stays valid after the caught exception is gone. The VornletError
// test comes first because such an error brings its own place and failure kind, which the fallback
// below would lose.
Problem ProblemOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const VornletError*>(&error))
        return own->Which();
    // The library's what() for bad_alloc varies, so it is replaced by the fixed text, and the
    // failure becomes OutOfMemory instead of Damaged.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return OutOfMemoryError().Which();
    return {error.what(), {}, Failure::Damaged};
}

// Returns a std::string, which copies the text before buffer goes out of scope.
std::string SystemReason(int errorNumber) {
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace vornlet
