// The integer conversion of the system's fields: decimal text to a 32-bit integer.
#pragma once

#include <string_view>

namespace vornlet {

// Decimal text to a 32-bit integer; ConversionError when the text is not one.
int StrToInt(std::string_view text);
// The same without the error: false, and value unchanged, when the text is no such integer.
bool TryStrToInt(std::string_view text, int& value);

}  // namespace vornlet
