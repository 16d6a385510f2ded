// Which program a controller runs, as it tells it: the count of the lines it took and their
// CRC-32. The editor works out the same for the lines a Send would carry, and so can tell
// whether the controller runs the diagram's listing, another program, or none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

struct ProgramStamp {
    uint32_t lines = 0;  // 0: no program
    uint32_t crc = 0;

    bool operator==(const ProgramStamp&) const = default;
};

// The stamp of a program's lines as the program port cuts what it receives (SplitLines: each
// without its line end; blank lines count too). The CRC-32 is zlib's (the one of zip and PNG)
// over each line's bytes followed by one LF, so that a file of the lines ending in LF has the
// same CRC-32. No lines: the stamp of no program, all zero.
ProgramStamp StampOfLines(const std::vector<std::string>& lines);

// The stamp of a program's text as the program port receives it, cut with SplitLines.
ProgramStamp StampOfText(std::string_view text);

// The stamp the controller gives the lines of a Send (each ended by its CR LF) once it has
// taken them: their bytes cut again as the program port cuts them.
ProgramStamp StampOfSend(const std::vector<std::string>& wireLines);

// What the controller runs, beside the listing the editor has.
enum class ProgramRun { None, ThisListing, Another };

ProgramRun CompareProgram(const ProgramStamp& controller, const ProgramStamp& listing);

// "The controller runs no program", "... runs this diagram's listing", "... another program".
const char* ProgramRunText(ProgramRun run);

}  // namespace vornlet
