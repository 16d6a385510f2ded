// The largest text a ladder or rows file may give, which every reader of those files holds.
#pragma once

#include <cstddef>

namespace vornlet {

// No real program comes near this; a stream that would inflate beyond it is refused.
inline constexpr size_t MaxLadderTextSize = size_t{256} << 20;

}  // namespace vornlet
