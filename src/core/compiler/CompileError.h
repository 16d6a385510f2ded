// The errors a compile ends with: a rung refused, with the message of the error box and where
// the fault lies, and a compile that ran out of memory.
#pragma once

#include <new>
#include <string>

#include "sheet/Errors.h"

namespace vornlet {

class RungError : public VornletError {
public:
    // message: the text of the error box. Lines are the rung's sheet lines counted from 1;
    // the fault cell is in sheet coordinates from 0, or -1 when unknown.
    RungError(const std::string& message, std::string reason, int firstLine, int lastLine,
              int faultCol, int faultRow)
        : VornletError(message),
          reason_(std::move(reason)),
          firstLine_(firstLine),
          lastLine_(lastLine),
          faultCol_(faultCol),
          faultRow_(faultRow) {}

    const std::string& Reason() const { return reason_; }
    int FirstLine() const { return firstLine_; }
    int LastLine() const { return lastLine_; }
    int FaultCol() const { return faultCol_; }
    int FaultRow() const { return faultRow_; }

private:
    std::string reason_;
    int firstLine_;
    int lastLine_;
    int faultCol_;
    int faultRow_;
};

// A compile that ran out of memory, at no rung in particular: the sheet is left as it was and
// the grid unchanged.
class CompileMemoryError : public RungError {
public:
    CompileMemoryError()
        : RungError(kMessage, kMessage, 0, 0, -1, -1) {}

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
    explicit DamagedCellError(const RungError& error) : RungError(error) {}
};

}  // namespace vornlet
