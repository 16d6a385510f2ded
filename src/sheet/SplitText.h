// The one rule by which every delimited text of the system is split, and its inverse.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/Errors.h"

namespace vornlet {

// Blanks (codes 1 to 32) separate items just as the delimiter does, a leading double quote
// starts a quoted item with doubled quotes inside, a code 0 ends the text, and a delimiter
// that is the text's last character adds one empty item.
void SplitText(std::string_view text, char delimiter, std::vector<std::string>& list);

// The same split into views, for readers that only look at the items: most items are views
// into the text itself; a quoted item with doubled quotes is unescaped into storage held here.
// The views stay valid while both the text and this object live; the object is not copyable.
class TextItems {
public:
    TextItems() = default;
    TextItems(std::string_view text, char delimiter) { Split(text, delimiter); }
    TextItems(const TextItems&) = delete;
    TextItems& operator=(const TextItems&) = delete;

    // Replaces the items by those of text, as SplitText gives them.
    void Split(std::string_view text, char delimiter);

    size_t Size() const { return items_.size(); }
    std::string_view operator[](size_t index) const { return items_[index]; }
    // Item index, or the list-index error with that index.
    std::string_view At(long long index) const;
    const std::vector<std::string_view>& Views() const { return items_; }

private:
    std::vector<std::string_view> items_;
    std::deque<std::string> unescaped_;
};

// The items in order with the delimiter between neighbours; nothing is escaped.
std::string JoinText(const std::vector<std::string>& items, char delimiter);

// Decimal text to a 32-bit integer; ConversionError when the text is not one.
int StrToInt(std::string_view text);

// Bounds-checked element access that fails with the list-index error.
template <typename List>
auto& ListItem(List& list, long long index) {
    if (index < 0 || index >= static_cast<long long>(list.size())) {
        throw ListIndexError(index);
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace vornlet
