// The invariant file beside a ladder file: reading, writing and its lines.
#include "core/proof/InvariantFile.h"

#include <optional>

#include "core/base/Errors.h"
#include "core/io/FileSystem.h"

namespace vornlet::proof {

namespace {

// Converts between a list of invariants and the text of the file that keeps them, and reads and
// writes that file. Reading and writing share one test of what counts as an invariant line, so an
// entry that would be skipped on reading is not written either. The syntax of the invariants is
// not checked here.
constexpr size_t kMaxInvariantFileSize = size_t{16} << 20;

bool IsInvariantLine(std::string_view line) {
    // Leading blanks do not hide the '#': "  # note" is a comment too.
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] != '#';
}

}  // namespace

std::string InvariantFileName(const std::string& ladderFile) {
    return ladderFile + ".props";
}

std::vector<std::string> ParseInvariantLines(std::string_view text) {
    std::vector<std::string> invariants;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 and the last line would be read forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files with CRLF line ends give the same invariants.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (IsInvariantLine(line))
            invariants.emplace_back(line);
    }
    return invariants;
}

std::string InvariantFileText(const std::vector<std::string>& invariants) {
    std::string text;
    for (const std::string& invariant : invariants) {
        if (IsInvariantLine(invariant))
            text += invariant + '\n';
    }
    return text;
}

std::vector<std::string> ReadInvariantFile(const std::string& file) {
    const std::optional<std::string> bytes = ReadWholeFile(file, kMaxInvariantFileSize);
    if (!bytes)
        return {};
    if (bytes->size() > kMaxInvariantFileSize)
        throw VornletError(file + ": the file is larger than 16 MB");
    return ParseInvariantLines(*bytes);
}

void WriteInvariantFile(const std::string& file, const std::vector<std::string>& invariants) {
    // An empty list still overwrites an existing file, or the removed invariants would come back
    // at the next read.
    if (invariants.empty() && !FileExists(file))
        return;
    ReplaceFileAtomically(file, InvariantFileText(invariants));
}

}  // namespace vornlet::proof
