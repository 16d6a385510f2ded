// Listing generation: the marker passes and the grid stage.
#include "core/compiler/ListingGeneration.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/compiler/StatementTable.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

// Whether line is that marker; all of them have three characters, and most lines have more.
bool Is(const std::string& line, const char (&marker)[4]) {
    return line.size() == 3 && line[0] == marker[0] && line[1] == marker[1] && line[2] == marker[2];
}

// The output stack's instructions and the continuation marker.
bool IsContinuationMarker(const std::string& line) {
    return line == MnemonicOf(Op::Mps) || line == MnemonicOf(Op::Mrd) ||
           line == MnemonicOf(Op::Mpp) || line == "+++";
}

// Whether the first word of line, as the split at blanks reads it, may begin with initial:
// false when the line's first character, being neither a blank nor a quote, says otherwise.
bool FirstWordMayBeginWith(const std::string& line, char initial) {
    if (line.empty())
        return true;
    const auto first = static_cast<unsigned char>(line[0]);
    return first <= 32 || first == '"' || line[0] == initial;
}

static_assert(std::all_of(kStatementForms.begin(), kStatementForms.end(),
                          [](const StatementForms& f) {
                              return f.load.starts_with('L') && f.andForm.starts_with('A');
                          }),
              "the stages look at a line's first character first");

// Stage 2: the AND form of a load line with its operands, or no value for any other line.
std::optional<std::string> ContinuedForm(const std::string& line) {
    if (!FirstWordMayBeginWith(line, 'L'))  // every load is "LD..."
        return std::nullopt;
    const TextItems words(line, ' ');
    const StatementForms* pair = FormsOfLoad(words.At(0));
    if (pair == nullptr)
        return std::nullopt;
    std::string text(pair->andForm);
    for (int k = 1; k <= pair->operands; ++k) {
        text += ' ';
        text += words.At(k);
    }
    return text;
}

// Stage 4: the load form of an AND line with all its further words, or no value for any other
// line. Sets wordless when the line has no word to look at, where the stage fails.
std::optional<std::string> StartedForm(const std::string& line, bool& wordless) {
    if (!FirstWordMayBeginWith(line, 'A'))  // every AND form is "AN..."
        return std::nullopt;
    const TextItems words(line, ' ');
    if (words.Size() == 0) {
        wordless = true;
        return std::nullopt;
    }
    const StatementForms* pair = FormsOfAnd(words[0]);
    if (pair == nullptr)
        return std::nullopt;
    std::string text(pair->load);
    for (size_t k = 1; k < words.Size(); ++k) {
        text += ' ';
        text += words[k];
    }
    return text;
}

// The four stages in one walk over the lines: each line passes them in turn, and keep(line)
// or put(text) takes it in order where it stays as it is or is rewritten. A stage fails as it
// would after the stages before it had gone through the whole list: stage 2 fails at once,
// stage 4 only once the walk is over. Returns the number of lines that are not "===".
template <typename Keep, typename Put>
size_t WalkMarkers(std::span<const std::string> lines, bool followedByRung, size_t linesBefore,
                   const Keep& keep, const Put& put) {
    size_t counted = 0;
    bool continuing = false;  // the line before was a continuation marker
    bool seeking = true;      // no "[ ]" yet, or its first instruction seen
    bool wordless = false;    // a rung's first instruction had no word
    // Stage 4 for a line that stage 3 leaves, then the line goes to keep or put; rewritten is
    // the text that stage 2 made of it, if it made one.
    const auto startPass = [&](const std::string& line, std::string* rewritten) {
        const std::string& text = rewritten ? *rewritten : line;
        std::optional<std::string> started;
        if (seeking) {
            seeking = !Is(text, "[ ]");
        } else if (!Is(text, "[ ]")) {
            started = StartedForm(text, wordless);
            seeking = true;
        }
        if (started) {
            put(std::move(*started));
        } else if (rewritten) {
            put(std::move(*rewritten));
        } else {
            keep(line);
        }
    };
    for (const std::string& line : lines) {
        if (Is(line, "==="))
            continue;
        ++counted;
        if (continuing) {
            continuing = false;
            if (std::optional<std::string> continued = ContinuedForm(line)) {
                startPass(line, &*continued);
                continue;
            }
        }
        continuing = IsContinuationMarker(line);
        if (Is(line, "---") || Is(line, "+++"))
            continue;
        startPass(line, nullptr);
    }
    if (continuing && !followedByRung)
        throw ListIndexError(static_cast<long long>(linesBefore + counted));
    if (wordless)
        throw ListIndexError(0);
    return counted;
}

}  // namespace

std::vector<std::string> ResolveMarkers(std::span<const std::string> lines, bool followedByRung,
                                        size_t linesBefore) {
    std::vector<std::string> resolved;
    resolved.reserve(lines.size());
    WalkMarkers(
        lines, followedByRung, linesBefore,
        [&resolved](const std::string& line) { resolved.push_back(line); },
        [&resolved](std::string&& line) { resolved.push_back(std::move(line)); });
    return resolved;
}

size_t ResolveRungMarkers(std::span<const std::string> fragment, bool followedByRung,
                          size_t linesBefore, std::vector<std::string>& resolved) {
    resolved.reserve(resolved.size() + fragment.size());
    return WalkMarkers(
        fragment, followedByRung, linesBefore,
        [&resolved](const std::string& line) {
            if (!Is(line, "[ ]"))
                resolved.push_back(line);
        },
        [&resolved](std::string&& line) { resolved.push_back(std::move(line)); });
}

void WriteListingGrid(const StatementList& statements) {
    StatementGrid().WriteListing(statements);
    ListingChanged();
}

void WriteListingGrid(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& line) { return Is(line, "[ ]"); });
    StatementGrid().WriteListingLines(std::move(lines));
    ListingChanged();
}

void BuildListing() {
    std::vector<std::string> listing = ResolveMarkers(IntermediateCode);
    listing.emplace_back(MnemonicOf(Op::End));
    WriteListingGrid(std::move(listing));
}

}  // namespace vornlet
