// The errors a compile ends with: a rung refused, with the message of the error box and where
// the fault lies, and a compile that ran out of memory.
#pragma once

#include <new>
#include <string>

#include "core/base/Errors.h"

namespace vornlet {

class RungError : public VornletError {
public:
    // message: the text of the error box. Lines are the rung's sheet lines counted from 1;
    // the fault cell is in sheet coordinates from 0, or -1 when unknown.
    RungError(const std::string& message, std::string reason, int firstLine, int lastLine,
              int faultCol, int faultRow, Failure failure = Failure::Refused)
        : VornletError(message, failure, Place::Rung(firstLine, lastLine, faultRow, faultCol)),
          reason_(std::move(reason)) {}

    const std::string& Reason() const { return reason_; }
    int FirstLine() const { return Where().line; }
    int LastLine() const { return Where().lastLine; }
    int FaultCol() const { return Where().column; }
    int FaultRow() const { return Where().row; }

private:
    std::string reason_;
};

// A compile that ran out of memory, at no rung in particular: the sheet is left as it was and
// the grid unchanged.
class CompileMemoryError : public RungError {
public:
    CompileMemoryError() : RungError(kMessage, kMessage, 0, 0, -1, -1, Failure::OutOfMemory) {}

private:
    static constexpr const char* kMessage = "Not enough memory to compile the sheet";
};

// Runs a compile step, turning a failed allocation into CompileMemoryError.
template <typename Step>
auto WithinMemory(Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw CompileMemoryError();
    }
}

// A rung refused because one of its cells cannot be read: the input is damaged, not a
// picture the compiler refuses.
class DamagedCellError : public RungError {
public:
    explicit DamagedCellError(const RungError& error)
        : RungError(error.what(), error.Reason(), error.FirstLine(), error.LastLine(),
                    error.FaultCol(), error.FaultRow(), Failure::Damaged) {}
};

}  // namespace vornlet
