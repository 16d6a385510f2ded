// A compile refused at one rung: the message of the error box, and where the fault lies.
#pragma once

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

// A rung refused because one of its cells cannot be read: the input is damaged, not a
// picture the compiler refuses.
class DamagedCellError : public RungError {
public:
    explicit DamagedCellError(const RungError& error) : RungError(error) {}
};

}  // namespace vornlet
