// Where live mode's images come from and where the inputs and registers set from the desk go:
// the editor's own simulation, or a controller watched over the network.
#pragma once

#include <cstdint>

#include "core/live/LiveImages.h"

namespace vornlet {

class LiveSource {
public:
    virtual ~LiveSource() = default;

    virtual LiveImages& Images() = 0;
    // The value the program reads for input X n at its next scan.
    virtual bool InputOn(int n) const = 0;
    virtual void SetInput(int n, bool on) = 0;
    virtual void SetRegister(int n, int16_t value) = 0;
};

}  // namespace vornlet
