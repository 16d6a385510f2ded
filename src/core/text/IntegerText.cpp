// Decimal text to integers: an optional "+" (not followed by "-"), an optional "-", digits,
// and nothing else.
#include "core/text/IntegerText.h"

#include <charconv>
#include <string>

#include "core/base/Errors.h"

namespace vornlet {

bool TryStrToInt(std::string_view text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return false;
    }
    int parsed = 0;
    const auto [end, ec] = std::from_chars(first, last, parsed);
    if (first == last || ec != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

int StrToInt(std::string_view text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw ConversionError(std::string(text));
    return value;
}

}  // namespace vornlet
