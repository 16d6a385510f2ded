// The one rule by which every delimited text of the system is split, and its inverse. The list
// access and the integer conversion that its readers use are in core/text/ListItem.h and
// core/text/IntegerText.h.
#pragma once

#include <array>
#include <initializer_list>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

// Blanks (codes 1 to 32) separate items just as the delimiter does, a leading double quote
// starts a quoted item with doubled quotes inside, a code 0 ends the text, and a delimiter
// that is the text's last character adds one empty item.
void SplitText(std::string_view text, char delimiter, std::vector<std::string>& list);

// The same split into views, for readers that only look at the items: most items are views
// into the text itself; a quoted item with doubled quotes is unescaped into storage held here.
// The views stay valid while both the text and this object live; the object is not copyable.
// A split of a row or a cell allocates nothing.
class TextItems {
public:
    TextItems() = default;
    TextItems(std::string_view text, char delimiter, size_t limit = kAll) {
        Split(text, delimiter, limit);
    }
    TextItems(const TextItems&) = delete;
    TextItems& operator=(const TextItems&) = delete;

    static constexpr size_t kAll = static_cast<size_t>(-1);

    // Replaces the items by those of text, as SplitText gives them; with a limit, by the first
    // limit of them only, and the scan stops there.
    void Split(std::string_view text, char delimiter, size_t limit = kAll);

    size_t Size() const { return size_; }
    std::string_view operator[](size_t index) const { return Data()[index]; }
    // Item index, or the list-index error with that index.
    std::string_view At(long long index) const;
    std::span<const std::string_view> Views() const { return {Data(), size_}; }

private:
    static constexpr size_t kInline = 16;

    // The split of a text without blanks, control characters and double quotes, by a
    // delimiter above the blank: the runs between delimiters (a blank delimiter goes to
    // CutAtBlanks). False, with items pushed that the caller drops, when the text is not so.
    bool CutPlain(std::string_view text, char delimiter, size_t limit);
    // The same by a blank delimiter, where every blank separates and runs of them count as
    // one: the runs of characters above blank, for a text without a zero and without a double
    // quote at the start of an item.
    bool CutAtBlanks(std::string_view text, size_t limit);

    const std::string_view* Data() const {
        return size_ <= kInline ? inline_.data() : overflow_.data();
    }
    void Push(std::string_view item) {
        if (size_ < kInline) {
            inline_[size_] = item;
        } else {
            if (size_ == kInline)
                overflow_.assign(inline_.begin(), inline_.end());
            overflow_.push_back(item);
        }
        ++size_;
    }

    std::array<std::string_view, kInline> inline_{};
    std::vector<std::string_view> overflow_;  // all items, once there are more than kInline
    size_t size_ = 0;
    std::list<std::string> unescaped_;
};

// The limit for a split that needs items 0 to index only.
inline size_t ItemsThrough(long long index) {
    return index < 0 ? 0 : static_cast<size_t>(index) + 1;
}

// The items in order with the delimiter between neighbours; nothing is escaped.
std::string JoinText(const std::vector<std::string>& items, char delimiter);

// The non-empty words in order with one blank between neighbours: the form of an instruction
// line, whatever blanks or empty operands the words came with.
std::string JoinWords(std::initializer_list<std::string_view> words);
std::string JoinWords(const std::vector<std::string>& words);
std::string JoinWords(std::span<const std::string_view> words);
// The same written into out, whose buffer is kept: for a reader that fills one text per cell.
void JoinWordsInto(std::string& out, std::span<const std::string_view> words);

}  // namespace vornlet
