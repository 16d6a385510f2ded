// Splitting and joining of delimited texts, and the integer conversion of their fields.
#include "sheet/SplitText.h"

#include <charconv>

namespace vornlet {

namespace {

// One scanner walks a text from left to right and hands each raw item to a callback, so both
// splits follow the same rule. SplitText copies the items into strings, while TextItems keeps
// views and makes a string only where doubled quotes must be reduced. JoinText and StrToInt work
// on the resulting items.
bool IsBlank(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code >= 1 && code <= 32;
}

// The one scan behind both splits. Calls emit(raw, hasDoubledQuotes) per item: raw is the
// item's text as it stands in the input (for a quoted item, what lies between its quotes,
// doubled quotes still doubled).
template <typename Emit>
void ScanItems(std::string_view text, char delimiter, Emit&& emit) {
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    const size_t n = text.size();
    size_t p = 0;
    while (p < n && IsBlank(text[p]))
        ++p;
    while (p < n) {
        // A quote counts only at the start of an item: ab"c is one plain item. Without a closing
        // quote the item runs to the end of the text.
        if (text[p] == '"') {
            const size_t start = ++p;
            bool doubled = false;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        doubled = true;
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
            emit(text.substr(start, p - start), doubled);
            if (p < n)
                ++p;
        } else {
            const size_t start = p;
            while (p < n && !IsBlank(text[p]) && text[p] != delimiter)
                ++p;
            emit(text.substr(start, p - start), false);
        }
        while (p < n && IsBlank(text[p]))
            ++p;
        if (p < n && text[p] == delimiter) {
            // With a comma, "a,,b" gives a, an empty item and b, but "a, " gives only a, as its
            // comma is not the last character.
            if (p + 1 == n)
                emit(std::string_view(), false);
            ++p;
            while (p < n && IsBlank(text[p]))
                ++p;
        }
    }
}

// A quoted item's raw text holds its quotes only in adjacent pairs.
std::string Unescape(std::string_view raw) {
    std::string item;
    item.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        item += raw[i];
        if (raw[i] == '"')
            ++i;
    }
    return item;
}

}  // namespace

void SplitText(std::string_view text, char delimiter, std::vector<std::string>& list) {
    list.clear();
    ScanItems(text, delimiter, [&list](std::string_view raw, bool doubled) {
        list.push_back(doubled ? Unescape(raw) : std::string(raw));
    });
}

void TextItems::Split(std::string_view text, char delimiter) {
    items_.clear();
    unescaped_.clear();
    ScanItems(text, delimiter, [this](std::string_view raw, bool doubled) {
        if (doubled) {
            // A deque keeps its strings in place as it grows, so views taken of earlier ones stay
            // valid; a vector could move them.
            unescaped_.push_back(Unescape(raw));
            items_.push_back(unescaped_.back());
        } else {
            items_.push_back(raw);
        }
    });
}

std::string_view TextItems::At(long long index) const {
    return ListItem(items_, index);
}

// An item holding a blank or the delimiter does not survive a later split: "X 0" comes back as X
// and 0.
std::string JoinText(const std::vector<std::string>& items, char delimiter) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += delimiter;
        out += items[i];
    }
    return out;
}

int StrToInt(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no plus sign, so it is skipped here; without the second test, "+-5" would
    // be read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            throw ConversionError(std::string(text));
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Refuses empty text, 2147483648 (out of range) and 12x, where reading stops before the end.
    if (first == last || ec != std::errc() || end != last) {
        throw ConversionError(std::string(text));
    }
    return value;
}

}  // namespace vornlet
