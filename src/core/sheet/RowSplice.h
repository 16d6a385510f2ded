// A change of the sheet kept as the rows it replaced, so that it can be undone and redone
// without a copy of the rest of the sheet, and the snapshot that records such changes.
#pragma once

#include <string>
#include <vector>

namespace vornlet {

// Rows [first, first + before.size()) of the sheet were replaced by after.
struct RowSplice {
    int first = 0;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

// The rows first to first + count - 1 of the sheet.
struct RowSpan {
    int first = 0;
    int count = 0;
};

// Puts a splice into the document forward (before -> after) or backward, then sets LineCount,
// the view's height and requests a repaint.
void ApplySplice(const RowSplice& splice, bool forward);

// The given rows of LadderSheet as they are now. After an operation, Changes gives the spans
// that differ as splices. Spans are clipped to the sheet, sorted and merged; an operation that
// adds or removes lines must do so within the last span (Insert-Line, Delete-Line).
class RowSnapshot {
public:
    explicit RowSnapshot(std::vector<RowSpan> spans);

    std::vector<RowSplice> Changes() const;

private:
    std::vector<RowSpan> spans_;
    std::vector<std::vector<std::string>> rows_;
    size_t sheetSize_;
};

}  // namespace vornlet
