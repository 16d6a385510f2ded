// The invariants kept beside a ladder file ("prog.txt.props"): UTF-8 text, one invariant a
// line; blank lines and lines that begin with '#' are not invariants.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornlet::proof {

std::string InvariantFileName(const std::string& ladderFile);

// The invariants of the text, each as written, without its line end.
std::vector<std::string> ParseInvariantLines(std::string_view text);
std::string InvariantFileText(const std::vector<std::string>& invariants);

// No file: no invariants. FileOpenError when it cannot be read, VornletError when it is
// larger than 16 MB.
std::vector<std::string> ReadInvariantFile(const std::string& file);
// Replaces the file atomically; writes nothing when there are no invariants and no file yet.
void WriteInvariantFile(const std::string& file, const std::vector<std::string>& invariants);

}  // namespace vornlet::proof
