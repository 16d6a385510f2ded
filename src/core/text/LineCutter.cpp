// Cutting a text into lines in one pass, eight bytes at a time.
#include "core/text/LineCutter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vornlet {

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101;

// The top bit of each byte of word that is below 14, the code after CR: the bytes that may
// end a line. Exact for every byte, as no sum carries into the next one.
uint64_t LowBytes(uint64_t word) {
    const uint64_t atLeast14 = (word & (0x7F * kEveryByte)) + (0x72 * kEveryByte);
    return ~(atLeast14 | word) & (0x80 * kEveryByte);
}

size_t FirstMarkedByte(uint64_t marks) {
    const int zeros = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                                 : std::countl_zero(marks);
    return static_cast<size_t>(zeros) / 8;
}

bool EndsLine(char ch) {
    return ch == '\r' || ch == '\n' || ch == '\0';
}

// The first CR, LF or zero byte at or after from; the text's size when there is none.
size_t NextLineEnd(std::string_view text, size_t from) {
    while (from + sizeof(uint64_t) <= text.size()) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + from, sizeof word);
        const uint64_t marks = LowBytes(word);
        if (marks == 0) {
            from += sizeof word;
            continue;
        }
        const size_t at = from + FirstMarkedByte(marks);
        if (EndsLine(text[at]))
            return at;
        from = at + 1;  // a tab or another control character
    }
    while (from < text.size() && !EndsLine(text[from]))
        ++from;
    return from;
}

}  // namespace

void LineCutter::Cut(std::string_view text, bool whole) {
    while (!stopped_ && start_ < text.size()) {
        const size_t end = NextLineEnd(text, std::max(start_, scanned_));
        // A CR at the end of a growing text may yet be followed by its LF.
        const bool open = end == text.size() || (text[end] == '\r' && end + 1 == text.size());
        if (open && !whole) {
            scanned_ = end;
            return;
        }
        stopped_ = !TakeLine(text, end);
    }
}

bool LineCutter::TakeLine(std::string_view text, size_t end) {
    const bool last = end == text.size() || text[end] == '\0';
    if (start_ == end && last)
        return false;
    if (lines_.size() == limit_) {
        tooMany_ = true;
        return false;
    }
    lines_.emplace_back(text.substr(start_, end - start_));
    if (last)
        return false;
    size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    start_ = next;
    return true;
}

}  // namespace vornlet
