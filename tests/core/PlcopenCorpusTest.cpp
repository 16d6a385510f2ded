// Hand-written PLCopen projects in the styles of other tools (no wire routes, elements out of
// order, other pitches, variables declared locally and globally, IEC locations only, names
// only): each imports, compiles to the listing written beside it (NAME.listing, one
// statement a line) and gives the device comments of NAME.devices ("device,name,comment").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/compiler/CheckedCompile.h"
#include "core/compiler/Listing.h"
#include "core/exchange/PlcopenImport.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(VORNLET_FIXTURES) / "plcopen";

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fields of a line of the expected comments; a field in quotes may hold commas.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

std::vector<std::string> CorpusNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        if (entry.path().extension() == ".xml")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class PlcopenCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PlcopenCorpusTest, ImportsToItsListingAndComments) {
    const std::filesystem::path base = kCorpus / GetParam();
    const PlcopenProgram program = ImportPlcopenProgram(FileText(base.string() + ".xml"));
    LoadSheet(program.rows);
    std::vector<std::string> listing;
    for (const std::string& line : ListingTextLines(CompileListing())) {
        std::string words = line;
        std::replace(words.begin(), words.end(), '\t', ' ');
        listing.push_back(words);
    }
    EXPECT_EQ(listing, Lines(FileText(base.string() + ".listing"))) << SheetText(program.rows);
    DeviceNotes expected;
    if (std::filesystem::exists(base.string() + ".devices")) {
        for (const std::string& line : Lines(FileText(base.string() + ".devices"))) {
            const std::vector<std::string> fields = Fields(line);
            ASSERT_EQ(fields.size(), 3u) << line;
            expected[fields[0]] = {fields[1], fields[2]};
        }
    }
    EXPECT_EQ(program.devices.size(), expected.size());
    for (const auto& [device, note] : expected) {
        ASSERT_TRUE(program.devices.contains(device)) << device;
        EXPECT_EQ(program.devices.at(device).name, note.name) << device;
        EXPECT_EQ(program.devices.at(device).comment, note.comment) << device;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PlcopenCorpusTest, ::testing::ValuesIn(CorpusNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(PlcopenCorpusTest, TheCorpusIsFound) {
    EXPECT_GE(CorpusNames().size(), 5u);
}

}  // namespace
}  // namespace vornlet::testing
