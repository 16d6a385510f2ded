// The stamp of a program's lines: their count and one CRC-32 over the lines ended by LF.
#include "core/plc/ProgramStamp.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "core/sheet/LadderFile.h"

namespace vornlet {

namespace {

// Carries crc on over the bytes, so a line may be fed in parts. With size 0 it comes back
// unchanged, and a blank line adds just its LF.
uLong Crc32(uLong crc, const char* bytes, size_t size) {
    // zlib takes at most a uInt at a time.
    while (size > 0) {
        const auto part =
            static_cast<uInt>(std::min<size_t>(size, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), part);
        bytes += part;
        size -= part;
    }
    return crc;
}

}  // namespace

ProgramStamp StampOfLines(const std::vector<std::string>& lines) {
    if (lines.empty())
        return {};
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const std::string& line : lines) {
        crc = Crc32(crc, line.data(), line.size());
        // The LF marks where each line ends: without it "ab", "c" and "a", "bc" would get the same
        // count and the same CRC.
        crc = Crc32(crc, "\n", 1);
    }
    return {static_cast<uint32_t>(lines.size()), static_cast<uint32_t>(crc)};
}

ProgramStamp StampOfText(std::string_view text) {
    return StampOfLines(SplitLines(text));
}

ProgramStamp StampOfSend(const std::vector<std::string>& wireLines) {
    // The lines are joined with nothing between them, since each brings its own line end.
    std::string bytes;
    for (const std::string& line : wireLines)
        bytes += line;
    return StampOfText(bytes);
}

ProgramRun CompareProgram(const ProgramStamp& controller, const ProgramStamp& listing) {
    // Tested before equality, so an empty controller beside an empty listing gives None, not
    // ThisListing.
    if (controller.lines == 0)
        return ProgramRun::None;
    return controller == listing ? ProgramRun::ThisListing : ProgramRun::Another;
}

const char* ProgramRunText(ProgramRun run) {
    switch (run) {
        case ProgramRun::None:
            return "The controller runs no program";
        case ProgramRun::ThisListing:
            return "The controller runs this diagram's listing";
        case ProgramRun::Another:
            return "The controller runs another program";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace vornlet
