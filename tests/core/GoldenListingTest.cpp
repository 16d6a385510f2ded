// The golden programs of tests/golden: each drawing gives its rows file, and vornletc compile
// and check on that rows file give the listing and the check report stored beside it, byte for
// byte. VORNLET_UPDATE_GOLDEN=1 writes the files instead (see tests/golden/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"

namespace vornlet::testing {
namespace {

const std::filesystem::path kGolden = VORNLET_GOLDEN;

// The names of the programs: every NAME.draw of the folder, sorted.
std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGolden)) {
        if (entry.path().extension() == ".draw")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The rows file of a drawing: every line but the "#" comments is one sheet row, an empty line
// a blank row.
std::string RowsOfDrawing(const std::string& drawing) {
    std::istringstream in(drawing);
    std::string rows;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('#', 0) == 0)
            continue;
        rows += BuildRow(line) + "\n";
    }
    return rows;
}

bool Updating() {
    const char* update = std::getenv("VORNLET_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// Compares text with the stored file, or stores it when updating; a missing file compares as
// empty.
void ExpectFile(const std::filesystem::path& path, const std::string& text) {
    if (Updating()) {
        WriteText(path, text);
        return;
    }
    EXPECT_EQ(ReadText(path), text)
        << path.filename().string() << " differs; see tests/golden/README.md";
}

class GoldenListingTest : public ::testing::TestWithParam<std::string> {
protected:
    std::filesystem::path File(const std::string& extension) const {
        return kGolden / (GetParam() + extension);
    }
};

TEST_P(GoldenListingTest, CompilesAndChecksAsStored) {
    const std::string rows = RowsOfDrawing(ReadText(File(".draw")));
    ExpectFile(File(".rows"), rows);

    TempFolder folder;
    const std::string input = folder / "program.rows";
    WriteText(input, rows);
    const VornletcRun compiled = RunVornletc(folder, {"compile", "--rows", input});
    EXPECT_EQ(compiled.err, "");
    EXPECT_EQ(compiled.status, 0);
    ExpectFile(File(".listing"), compiled.out);

    const VornletcRun checked = RunVornletc(folder, {"check", "--rows", input});
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.status, 0);
    ExpectFile(File(".check"), checked.out);
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenListingTest, ::testing::ValuesIn(ProgramNames()),
                         [](const auto& info) { return info.param; });

// A file of the folder that no drawing owns is a program whose drawing was lost or renamed.
TEST(GoldenFolderTest, EveryStoredFileBelongsToADrawing) {
    const std::vector<std::string> names = ProgramNames();
    for (const auto& entry : std::filesystem::directory_iterator(kGolden)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".rows" && extension != ".listing" && extension != ".check")
            continue;
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), entry.path().stem().string()))
            << entry.path().filename().string() << " has no drawing";
    }
    EXPECT_GE(names.size(), 1u);
}

}  // namespace
}  // namespace vornlet::testing
