// Shared pieces of the compiler tests: a clean start, the listing grid as text, and the
// message of a failing call.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        StartCompilerModule();
        Hooks() = UiHooks{};
        Hooks().setCaption = [this](const std::string& text) { caption = text; };
    }
    void TearDown() override { Hooks() = UiHooks{}; }

    std::string caption;
};

// Grid rows 1 to RowCount-1, each as its cells up to the last non-empty one, joined by " | ".
inline std::vector<std::string> GridRows() {
    std::vector<std::string> rows;
    const ListingGrid& grid = StatementGrid();
    for (int r = 1; r < grid.RowCount(); ++r) {
        int last = ListingGrid::kColumnCount - 1;
        while (last >= 0 && grid.Cell(last, r).empty())
            --last;
        std::string row;
        for (int c = 0; c <= last; ++c)
            row += (c > 0 ? " | " : "") + grid.Cell(c, r);
        rows.push_back(row);
    }
    return rows;
}

// The message of the VornletError that action raises; empty when it raises none.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VornletError& e) {
        return e.what();
    }
    return {};
}

}  // namespace vornlet::testing
