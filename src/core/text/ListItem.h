// Bounds-checked access to the items of a list, failing as every list of the system fails.
#pragma once

#include "core/base/Errors.h"

namespace vornlet {

// Element index of list, or the list-index error with that index.
template <typename List>
auto& ListItem(List& list, long long index) {
    if (index < 0 || index >= static_cast<long long>(list.size())) {
        throw ListIndexError(index);
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace vornlet
