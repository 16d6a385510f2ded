// Building ladder lines for tests: a row of empty cells with a few cells filled in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {

inline std::string RowWith(const std::map<int, std::string>& cells) {
    std::vector<std::string> items(12, std::string(EmptyCellText));
    for (const auto& [col, text] : cells)
        items[static_cast<size_t>(col)] = text;
    return JoinText(items, ';');
}

// Replaces the sheet as opening a file does: the cursor stays where it was.
inline void UseSheet(std::vector<std::string> rows) {
    LoadSheet(std::move(rows));
}

}  // namespace vornlet
