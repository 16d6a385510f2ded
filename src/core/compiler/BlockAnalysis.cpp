// Block analysis: link marks ("R~c" closes branches to its left, "L~c" opens branches to its
// right), their pairing from the right, and the block ranges between the chosen marks.
#include "compiler/BlockAnalysis.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/Compiler.h"
#include "compiler/RungSegmentation.h"
#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

std::string MarkKind(const std::string& mark) {
    return std::string(TextItems(mark, '~').At(0));
}

int MarkColumn(const std::string& mark) {
    return StrToInt(TextItems(mark, '~').At(1));
}

// Reads the links of the second row as IsVerticalLink does, with one split of the row.
std::vector<std::string> CollectLinkMarks(int first, int last) {
    std::vector<std::string> marks;
    if (first + 1 >= LineCount)
        return marks;
    const TextItems cells(ListItem(LadderSheet, first + 1), ';', ItemsThrough(ColumnCount - 2));
    for (int c = 0; c <= ColumnCount - 2; ++c) {
        if (!CellHasLink(cells.At(c)))
            continue;
        for (int r = first + 1; r <= last; ++r) {
            if (KindOf(GetElementKind(LadderSheet, r, c)) != ElementKind::Empty) {
                marks.push_back("R~" + std::to_string(c));
                break;
            }
            if (KindOf(GetElementKind(LadderSheet, r, c + 1)) != ElementKind::Empty) {
                marks.push_back("L~" + std::to_string(c));
                break;
            }
        }
    }
    return marks;
}

// From the right: an optional trailing L mark, then alternately R and L marks; the marks
// passed over belong to branches nested inside a chosen pair.
std::vector<std::string> PairMarks(const std::vector<std::string>& marks) {
    const long long n = static_cast<long long>(marks.size());
    std::vector<std::string> kept;
    long long start = n - 1;
    if (MarkKind(ListItem(marks, n - 1)) == "L") {
        kept.push_back(marks.back());
        start = n - 2;
    }
    bool seekingL = false;
    for (long long i = start; i >= 0; --i) {
        const std::string kind = MarkKind(marks[static_cast<size_t>(i)]);
        if (seekingL && kind == "L") {
            kept.push_back(marks[static_cast<size_t>(i)]);
            seekingL = false;
        } else if (!seekingL && kind == "R") {
            kept.push_back(marks[static_cast<size_t>(i)]);
            seekingL = true;
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

std::string Range(int first, int last) {
    return std::to_string(first) + "." + std::to_string(last);
}

}  // namespace

void AnalyseRungBlocks(int k) {
    const TextItems range(ListItem(RungRanges, k), '.');
    if (range.At(0) == range.At(1))
        return;
    const int first = StrToInt(range.At(0));
    const int last = StrToInt(range.At(1));

    const std::vector<std::string> chosen = PairMarks(CollectLinkMarks(first, last));
    std::vector<std::string> blocks;
    blocks.push_back(Range(0, MarkColumn(chosen[0])));
    bool inParallel = MarkKind(chosen[0]) == "L";
    for (size_t t = 1; t < chosen.size(); ++t) {
        const std::string kind = MarkKind(chosen[t]);
        const std::string block = Range(MarkColumn(chosen[t - 1]) + 1, MarkColumn(chosen[t]));
        if (inParallel && kind == "R") {
            blocks.push_back(block);
            inParallel = false;
        } else if (!inParallel && kind == "L") {
            blocks.push_back(block);
            inParallel = true;
        }
    }
    blocks.push_back(Range(MarkColumn(chosen.back()) + 1, ColumnCount - 1));
    BlockRanges = std::move(blocks);
}

}  // namespace vornlet
