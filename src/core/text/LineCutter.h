// The rule by which a text is cut into the lines of a sheet, applied to a text that may still
// be growing: an opened file's lines are cut while the rest of its text is being inflated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

// A line ends at CR, LF or CR LF; a final break gives no empty last line; a zero byte ends
// the text. Lines beyond the limit are not made: the cutter stops and says so.
class LineCutter {
public:
    explicit LineCutter(size_t limit) : limit_(limit) {}

    // Cuts every line that text, the text so far, holds whole; whole means complete too.
    // Each call is given the text of the call before with more bytes after it.
    void Cut(std::string_view text, bool whole);
    // More than the limit of lines were found.
    bool TooMany() const { return tooMany_; }
    std::vector<std::string>& Lines() { return lines_; }

private:
    // Cuts the line that begins at start_ and ends at end; false once no line may follow.
    bool TakeLine(std::string_view text, size_t end);

    size_t limit_;
    size_t start_ = 0;
    size_t scanned_ = 0;  // no line ends between start_ and here
    bool stopped_ = false;
    bool tooMany_ = false;
    std::vector<std::string> lines_;
};

}  // namespace vornlet
