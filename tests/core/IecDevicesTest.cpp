// The device table of the IEC exchange read backwards, and IEC TIME literals.
#include <gtest/gtest.h>

#include "core/exchange/IecDevices.h"

namespace vornlet::testing {
namespace {

// The device number is byte times 8 plus bit, in decimal: %IX1.2 is 8 + 2, X010, and %QX31.7 is
// 248 + 7, Y255. A bit above 7, a missing or extra part, a sign or a missing "%" gives no device.
TEST(IecDevicesTest, LocationsGiveTheDevicesTheyWereWrittenFor) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"%IX0.1", "X001"},       {"%IX1.2", "X010"},         {"%QX31.7", "Y255"},
        {"%MX0.3", "M003"},       {"%MW12", "D012"},          {"%MW0", "D000"},
        {"%IX0.8", std::nullopt}, {"%IX0", std::nullopt},     {"%IW3", std::nullopt},
        {"%MW", std::nullopt},    {"%IX0.1.2", std::nullopt}, {"%QX-1.0", std::nullopt},
        {"IX0.1", std::nullopt},
    };
    for (const auto& [location, device] : cases)
        EXPECT_EQ(DeviceAtLocation(location), device) << location;
    // Both directions must agree: a device written as a location reads back as itself.
    for (const char* device : {"X000", "X017", "Y100", "M255"})
        EXPECT_EQ(DeviceAtLocation(*IecBitOperand(device)), device);
    EXPECT_EQ(DeviceAtLocation(*IecWordOperand("D123")), "D123");
}

// Prefix and units are read in either case and parts add up: 1d2h is 86400000 + 7200000. Each
// number needs a known unit, and fractions are refused.
TEST(IecDevicesTest, TimeLiteralsReadInMilliseconds) {
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"T#5s", 5000},           {"t#5S", 5000},
        {"TIME#1m30s", 90000},    {"T#2s_500ms", 2500},
        {"T#100ms", 100},         {"T#1h", 3600000},
        {"T#1d2h", 93600000},     {"T#0s", 0},
        {"T#", std::nullopt},     {"T#5", std::nullopt},
        {"T#5x", std::nullopt},   {"5s", std::nullopt},
        {"TIME#", std::nullopt},  {"T#s", std::nullopt},
        {"T#1.5s", std::nullopt},
    };
    for (const auto& [text, ms] : cases)
        EXPECT_EQ(TimeLiteralMilliseconds(text), ms) << text;
    // Whole seconds are written in s, anything else entirely in ms, so 2500 does not come back as
    // "2s_500ms".
    EXPECT_EQ(TimeLiteral(5000), "T#5s");
    EXPECT_EQ(TimeLiteral(2500), "T#2500ms");
    EXPECT_EQ(TimeLiteral(0), "T#0s");
}

}  // namespace
}  // namespace vornlet::testing
