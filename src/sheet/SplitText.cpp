// Splitting and joining of delimited texts, and the integer conversion of their fields.
#include "sheet/SplitText.h"

#include <charconv>

namespace vornlet {

namespace {

bool IsBlank(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code >= 1 && code <= 32;
}

// The one scan behind both splits. Calls emit(raw, hasDoubledQuotes) per item: raw is the
// item's text as it stands in the input (for a quoted item, what lies between its quotes,
// doubled quotes still doubled). Stops after limit items.
template <typename Emit>
void ScanItems(std::string_view text, char delimiter, size_t limit, Emit&& emit) {
    if (limit == 0)
        return;
    size_t count = 0;
    const auto give = [&](std::string_view raw, bool doubled) {
        emit(raw, doubled);
        return ++count < limit;
    };
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    const size_t n = text.size();
    size_t p = 0;
    while (p < n && IsBlank(text[p]))
        ++p;
    while (p < n) {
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
            if (!give(text.substr(start, p - start), doubled))
                return;
            if (p < n)
                ++p;
        } else {
            const size_t start = p;
            while (p < n && !IsBlank(text[p]) && text[p] != delimiter)
                ++p;
            if (!give(text.substr(start, p - start), false))
                return;
        }
        while (p < n && IsBlank(text[p]))
            ++p;
        if (p < n && text[p] == delimiter) {
            if (p + 1 == n && !give(std::string_view(), false))
                return;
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
    ScanItems(text, delimiter, TextItems::kAll, [&list](std::string_view raw, bool doubled) {
        list.push_back(doubled ? Unescape(raw) : std::string(raw));
    });
}

void TextItems::Split(std::string_view text, char delimiter, size_t limit) {
    size_ = 0;
    overflow_.clear();
    unescaped_.clear();
    ScanItems(text, delimiter, limit, [this](std::string_view raw, bool doubled) {
        if (doubled) {
            unescaped_.push_back(Unescape(raw));
            Push(unescaped_.back());
        } else {
            Push(raw);
        }
    });
}

void TextItems::Push(std::string_view item) {
    if (size_ < kInline) {
        inline_[size_] = item;
    } else {
        if (size_ == kInline)
            overflow_.assign(inline_.begin(), inline_.end());
        overflow_.push_back(item);
    }
    ++size_;
}

std::string_view TextItems::At(long long index) const {
    if (index < 0 || index >= static_cast<long long>(size_))
        throw ListIndexError(index);
    return Data()[index];
}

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
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            throw ConversionError(std::string(text));
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || end != last) {
        throw ConversionError(std::string(text));
    }
    return value;
}

}  // namespace vornlet
