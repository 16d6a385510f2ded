// The one rule by which every delimited text of the system is split, and its inverse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/Errors.h"

namespace vornlet {

// Blanks (codes 1 to 32) separate items just as the delimiter does, a leading double quote
// starts a quoted item with doubled quotes inside, a code 0 ends the text, and a delimiter
// that is the text's last character adds one empty item.
void SplitText(std::string_view text, char delimiter, std::vector<std::string>& list);

// The items in order with the delimiter between neighbours; nothing is escaped.
std::string JoinText(const std::vector<std::string>& items, char delimiter);

// Decimal text to a 32-bit integer; ConversionError when the text is not one.
int StrToInt(const std::string& text);

// Bounds-checked element access that fails with the list-index error.
template <typename List>
auto& ListItem(List& list, long long index) {
    if (index < 0 || index >= static_cast<long long>(list.size())) {
        throw ListIndexError(index);
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace vornlet
