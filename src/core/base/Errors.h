// The system's own errors: a Problem (the text the user meets, the place it points at and
// what kind of failure it is), thrown as VornletError or one of its kinds, or returned by a
// check as a value.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace vornlet {

// What a failure means to whoever asked for the work; the command line gives each its exit
// status (cli/ExitStatus.h), and nothing else needs to tell the error types apart for that.
enum class Failure {
    Damaged,      // input or output that cannot be read, is damaged or cannot be written
    Usage,        // a request that does not fit: an option, an operand, an expression
    Refused,      // a program the compiler, an exporter or the controller will not take
    Unavailable,  // a peer or a port that lets the work down
    Undecided,    // a question not decided within its budget
    OutOfMemory,  // an allocation failed; whatever asked for it has let go of it
};

// What a message points at; each part is unset (empty, 0 or -1) when it is not known. Lines
// are counted from 1 (sheet lines, listing lines or a file's text lines, as the message
// says), the sheet's rows and columns from 0, columns of a typed text from 1.
struct Place {
    std::string file;
    int line = 0;      // the line, or the first of a range (a rung's lines)
    int lastLine = 0;  // the last line of a range; equal to line for one line
    int row = -1;      // the sheet cell: row and column
    int column = -1;
    int textColumn = 0;      // the character of a typed text (an invariant)
    long long offset = -1;   // a byte offset into the file
    long long element = -1;  // the localId of an element of an exchanged document

    static Place File(std::string name, int line = 0);
    static Place Line(int line) { return Lines(line, line); }
    static Place Lines(int first, int last);
    static Place Cell(int row, int column);
    // A rung's lines and the cell at fault in it.
    static Place Rung(int firstLine, int lastLine, int row, int column);
    static Place TextColumn(int column);
    static Place Element(long long localId);

    bool operator==(const Place&) const = default;
};

// One message with its place: what every VornletError carries, and what a check returns
// (as std::optional<Problem>, no value when it passed).
struct Problem {
    std::string text;
    Place place;
    Failure failure = Failure::Damaged;

    bool operator==(const Problem&) const = default;
};

// Base of every error the user can meet; what() is the problem's text, shown in the error
// box. Each kind below says which Failure it is.
class VornletError : public std::runtime_error {
public:
    explicit VornletError(Problem problem);
    explicit VornletError(const std::string& text, Failure failure = Failure::Damaged,
                          Place place = {});

    const Problem& Which() const { return problem_; }
    const Place& Where() const { return problem_.place; }
    Failure Kind() const { return problem_.failure; }

private:
    Problem problem_;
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

// An allocation that failed, as the system tells it: "Out of memory". A std::bad_alloc
// caught at the edge of a stage goes on as this.
class OutOfMemoryError : public VornletError {
public:
    OutOfMemoryError();
};

// The problem an exception stands for: a VornletError's own; "Out of memory" for a
// std::bad_alloc; for any other exception its what(), as damaged input.
Problem ProblemOf(const std::exception& error);

// The operating system's text for an error number, as strerror gives it.
std::string SystemReason(int errorNumber);

}  // namespace vornlet
