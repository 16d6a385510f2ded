// Compiler tests' judge of a listing: it computes, for every assignment of the sheet's
// conditions, what the drawn rows conduct, in both readings of flow.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RungTruth.h"
#include "core/compiler/CheckedCompile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {

// The listing without its "END".
inline std::vector<std::string> CompiledLines() {
    std::vector<std::string> lines = ListingTextLines(CompileListing());
    EXPECT_EQ(lines.back(), "END");
    lines.pop_back();
    return lines;
}

// The listing of the sheet computes what the drawn rows conduct, both readings of flow.
inline void ExpectListingConducts(const std::vector<std::string>& listing) {
    const int vars = CountConditions(LadderSheet);
    for (const bool bothWays : {false, true}) {
        Conditions conditions(vars);
        const OutputValues power = GridPower(LadderSheet, conditions, bothWays);
        OutputValues actual;
        ASSERT_TRUE(RunListing(listing, conditions, actual));
        ASSERT_EQ(actual.size(), power.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].first, power[i].first);
            EXPECT_TRUE(actual[i].second == power[i].second) << "output " << actual[i].first;
        }
    }
}

}  // namespace vornlet::testing
