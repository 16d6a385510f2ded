// Splitting and joining of delimited texts, and the integer conversion of their fields.
#include "sheet/SplitText.h"

#include <charconv>

namespace vornlet {

namespace {

bool IsBlank(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code >= 1 && code <= 32;
}

}  // namespace

void SplitText(std::string_view text, char delimiter, std::vector<std::string>& list) {
    list.clear();
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    const size_t n = text.size();
    size_t p = 0;
    while (p < n && IsBlank(text[p]))
        ++p;
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const size_t start = p;
            while (p < n && !IsBlank(text[p]) && text[p] != delimiter)
                ++p;
            item.assign(text.substr(start, p - start));
        }
        list.push_back(std::move(item));
        while (p < n && IsBlank(text[p]))
            ++p;
        if (p < n && text[p] == delimiter) {
            if (p + 1 == n)
                list.emplace_back();
            ++p;
            while (p < n && IsBlank(text[p]))
                ++p;
        }
    }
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

int StrToInt(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            throw ConversionError(text);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || end != last)
        throw ConversionError(text);
    return value;
}

}  // namespace vornlet
