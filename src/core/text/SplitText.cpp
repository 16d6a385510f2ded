// Splitting and joining of delimited texts.
#include "core/text/SplitText.h"

#include "core/base/Errors.h"

#include <algorithm>
#include <array>

namespace vornlet {

namespace {

// Cuts delimited texts into items and joins items again. SplitText goes straight to ScanItems,
// which knows the full rule, and copies each item out. TextItems::Split first tries CutPlain,
// which hands a blank delimiter to CutAtBlanks; these push views in one simple pass and return
// false on a text they cannot handle, whereupon ScanItems starts over. Both routes have to give
// the same items for the same text, so a change to the rule concerns all three scans.
bool IsBlank(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code >= 1 && code <= 32;
}

// Characters that end an unquoted item besides the delimiter: the blanks and the zero.
constexpr std::array<bool, 256> kItemEnds = [] {
    std::array<bool, 256> ends{};
    for (int code = 0; code <= 32; ++code)
        ends[static_cast<size_t>(code)] = true;
    return ends;
}();

// The one scan behind both splits. Calls emit(raw, hasDoubledQuotes) per item: raw is the
// item's text as it stands in the input (for a quoted item, what lies between its quotes,
// doubled quotes still doubled). Stops after limit items, without reading further: the end
// of the text, or a zero character, is found on the way.
template <typename Emit>
void ScanItems(std::string_view text, char delimiter, size_t limit, Emit&& emit) {
    if (limit == 0)
        return;
    size_t count = 0;
    const auto give = [&](std::string_view raw, bool doubled) {
        emit(raw, doubled);
        // Counts the item just emitted, so the scan ends right at the limit; a limit of 0 would
        // still let one item out, hence the return above.
        return ++count < limit;
    };
    size_t n = text.size();
    const auto atEnd = [&](size_t p) {
        if (p < n && text[p] != '\0')
            return false;
        // A zero at p becomes the end for good: n shrinks to it, so no later test or substr length
        // reaches past it.
        n = std::min(n, p);
        return true;
    };
    size_t p = 0;
    while (!atEnd(p) && IsBlank(text[p]))
        ++p;
    while (!atEnd(p)) {
        if (text[p] == '"') {
            const size_t start = ++p;
            bool doubled = false;
            while (!atEnd(p)) {
                if (text[p] == '"') {
                    // Two quotes in a row stand for one quote of the item, a single one closes it:
                    // "a""b" gives the raw text a""b with doubled set. An item that is never
                    // closed runs to the end.
                    if (!atEnd(p + 1) && text[p + 1] == '"') {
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
            if (!atEnd(p))
                ++p;
        } else {
            const size_t start = p;
            // Stops at once, giving an empty item, when text[p] is the delimiter; that is consumed
            // further down, so the outer loop still advances.
            while (p < n && !kItemEnds[static_cast<unsigned char>(text[p])] && text[p] != delimiter)
                ++p;
            if (!give(text.substr(start, p - start), false))
                return;
        }
        while (!atEnd(p) && IsBlank(text[p]))
            ++p;
        if (!atEnd(p) && text[p] == delimiter) {
            // Only a delimiter directly before the end adds the empty item: "a," gives two items,
            // but "a, " just one.
            if (atEnd(p + 1) && !give(std::string_view(), false))
                return;
            ++p;
            while (!atEnd(p) && IsBlank(text[p]))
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

bool TextItems::CutAtBlanks(std::string_view text, size_t limit) {
    const char* const end = text.data() + text.size();
    const char* start = nullptr;  // the item being read
    for (const char* p = text.data(); p != end && size_ < limit; ++p) {
        const auto code = static_cast<unsigned char>(*p);
        // A quote further inside an item, as in a"b, is ordinary text here as in ScanItems.
        if (code == 0 || (code == '"' && start == nullptr))
            return false;
        if (code > 32) {
            start = start != nullptr ? start : p;
        } else if (start != nullptr) {
            Push(std::string_view(start, static_cast<size_t>(p - start)));
            start = nullptr;
        }
    }
    if (start != nullptr && size_ < limit)
        Push(std::string_view(start, static_cast<size_t>(end - start)));
    return true;
}

bool TextItems::CutPlain(std::string_view text, char delimiter, size_t limit) {
    if (delimiter == '\0')
        return false;
    if (static_cast<unsigned char>(delimiter) <= 32)
        return CutAtBlanks(text, limit);
    // An empty text has no items, but the last Push below would add an empty one.
    if (limit == 0 || text.empty())
        return true;
    size_t start = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        const char ch = text[p];
        if (static_cast<unsigned char>(ch) <= 32 || ch == '"')
            return false;
        if (ch == delimiter) {
            Push(text.substr(start, p - start));
            if (size_ == limit)
                return true;
            start = p + 1;
        }
    }
    // Also gives the empty item after a final delimiter: for "a," start is 2, the text's size, and
    // substr returns an empty view.
    Push(text.substr(start));
    return true;
}

void TextItems::Split(std::string_view text, char delimiter, size_t limit) {
    size_ = 0;
    overflow_.clear();
    unescaped_.clear();
    if (CutPlain(text, delimiter, limit))
        return;
    // CutPlain may have pushed items before it gave up; unescaped_ is still empty, as only the
    // scan below fills it.
    size_ = 0;
    overflow_.clear();
    ScanItems(text, delimiter, limit, [this](std::string_view raw, bool doubled) {
        if (doubled) {
            // List nodes stay in place as more are added, so the views of earlier items hold.
            unescaped_.push_back(Unescape(raw));
            Push(unescaped_.back());
        } else {
            Push(raw);
        }
    });
}

std::string_view TextItems::At(long long index) const {
    if (index < 0 || index >= static_cast<long long>(size_))
        throw ListIndexError(index);
    return Data()[index];
}

std::string JoinText(const std::vector<std::string>& items, char delimiter) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // Tests the index rather than out, so an empty first item keeps its delimiter: "" and "a"
        // give ",a".
        if (i > 0)
            out += delimiter;
        out += items[i];
    }
    return out;
}

namespace {

template <typename Words>
void JoinNonEmptyInto(std::string& out, const Words& words) {
    // No word may view out's own buffer, which is cleared before the words are read.
    out.clear();
    for (const auto& w : words) {
        if (w.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += w;
    }
}

template <typename Words>
std::string JoinNonEmpty(const Words& words) {
    std::string out;
    JoinNonEmptyInto(out, words);
    return out;
}

}  // namespace

std::string JoinWords(std::initializer_list<std::string_view> words) {
    return JoinNonEmpty(words);
}

std::string JoinWords(const std::vector<std::string>& words) {
    return JoinNonEmpty(words);
}

std::string JoinWords(std::span<const std::string_view> words) {
    return JoinNonEmpty(words);
}

void JoinWordsInto(std::string& out, std::span<const std::string_view> words) {
    JoinNonEmptyInto(out, words);
}

}  // namespace vornlet
