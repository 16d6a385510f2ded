// Ladder files: the stream layout, the open and save flows with their dialogs, and the
// temporary file through which every opened text passes.
#include "sheet/LadderFile.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderSheet.h"
#include "sheet/UiHooks.h"

namespace vornlet {

bool TempNameNeeded = true;
std::string TempLoadFile;

void ResetTempFileState() {
    TempNameNeeded = true;
    TempLoadFile.clear();
}

namespace {

constexpr size_t kLengthFieldSize = 4;

void PutLength(std::string& out, uint32_t length) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
}

int32_t GetLength(const std::string& stream) {
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
        length = (length << 8) | static_cast<unsigned char>(stream[static_cast<size_t>(i)]);
    }
    return static_cast<int32_t>(length);
}

// Inflates the zlib stream in `in` into a buffer that grows as data arrives, up to `wanted`
// bytes; whatever follows is not read. A stream that ends early yields just its bytes. One
// that would give more than MaxLadderTextSize, or is damaged or cut short, fails.
class Inflater {
public:
    Inflater() {
        if (inflateInit(&zs_) != Z_OK)
            throw ZlibError();
    }
    ~Inflater() { inflateEnd(&zs_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    std::string Inflate(std::string_view in, size_t wanted) {
        in_ = in;
        std::string out;
        const size_t limit = std::min(wanted, MaxLadderTextSize);
        // The length field sizes the buffer at once, as far as the stream could fill it:
        // deflate packs at most about 1032 bytes into one, so a short file that claims a long
        // text does not get the memory it claims.
        const size_t reachable =
            in.size() > MaxLadderTextSize / 1032 ? limit : in.size() * 1032 + (1 << 16);
        const size_t first = std::min(limit, reachable);
        while (out.size() < limit) {
            const size_t produced = out.size();
            out.resize(std::min(limit, std::max<size_t>(2 * produced, first)));
            const bool ended = Step(out.data() + produced, out.size() - produced);
            out.resize(out.size() - zs_.avail_out);
            if (ended)
                return out;
        }
        if (wanted > limit && WouldYieldMore())
            throw ZlibError();
        return out;
    }

private:
    // One call of inflate into [next, next + room); true at the stream's end mark.
    bool Step(char* next, size_t room) {
        zs_.next_out = reinterpret_cast<Bytef*>(next);
        zs_.avail_out = static_cast<uInt>(std::min<size_t>(room, UINT_MAX));
        if (zs_.avail_in == 0 && !in_.empty()) {
            const size_t chunk = std::min<size_t>(in_.size(), UINT_MAX);
            zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in_.data()));
            zs_.avail_in = static_cast<uInt>(chunk);
            in_.remove_prefix(chunk);
        }
        const int result = inflate(&zs_, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            return true;
        const bool cutShort = result == Z_BUF_ERROR && zs_.avail_in == 0 && in_.empty();
        if ((result != Z_OK && result != Z_BUF_ERROR) || cutShort)
            throw ZlibError();
        return false;
    }

    bool WouldYieldMore() {
        char probe = 0;
        while (true) {
            if (Step(&probe, 1))
                return zs_.avail_out == 0;
            if (zs_.avail_out == 0)
                return true;
        }
    }

    z_stream zs_{};
    std::string_view in_;
};

// The text taken out of a file replaces the sheet only once it has passed the temporary file.
void PassThroughTempFile(const std::string& text) {
    if (TempNameNeeded) {
        TempLoadFile = CreateUniqueTempFile("~config");
        TempNameNeeded = false;
    }
    // Someone may have cleaned the temporary folder since the first opening of this run.
    if (!OverwriteOwnFile(TempLoadFile, text)) {
        TempLoadFile = CreateUniqueTempFile("~config");
        OverwriteOwnFile(TempLoadFile, text);
    }
}

}  // namespace

void CompressLadderStream(std::string& stream) {
    if (stream.empty())
        return;
    if (stream.size() > static_cast<size_t>(INT32_MAX))
        throw ZlibError();
    uLongf packedSize = compressBound(static_cast<uLong>(stream.size()));
    std::string packed(kLengthFieldSize + packedSize, '\0');
    const int result =
        compress2(reinterpret_cast<Bytef*>(packed.data() + kLengthFieldSize), &packedSize,
                  reinterpret_cast<const Bytef*>(stream.data()), stream.size(), 9);
    if (result != Z_OK)
        throw ZlibError();
    packed.resize(kLengthFieldSize + packedSize);
    std::string length;
    PutLength(length, static_cast<uint32_t>(stream.size()));
    packed.replace(0, kLengthFieldSize, length);
    stream.swap(packed);
}

void DecompressLadderStream(std::string& stream) {
    if (stream.empty())
        return;
    if (stream.size() < kLengthFieldSize)
        throw StreamReadError();
    const int32_t textLength = GetLength(stream);
    if (textLength < 0)
        throw ZlibError();
    std::string text;
    if (textLength > 0) {
        text = Inflater().Inflate(std::string_view(stream).substr(kLengthFieldSize),
                                  static_cast<size_t>(textLength));
    }
    stream.swap(text);
}

std::string SheetText(const std::vector<std::string>& sheet) {
    std::string text;
    size_t size = 0;
    for (const auto& row : sheet)
        size += row.size() + 2;
    text.reserve(size);
    for (const auto& row : sheet)
        text.append(row).append("\r\n");
    return text;
}

namespace {

// The places where lines end: CR, LF and the zero byte that ends the text. They are looked
// for with memchr in windows small enough to stay in the cache, and each one found is kept
// until the scan has passed it, so that the text is read from memory once whatever its mix
// of breaks, and the lines cut from a window are copied while it is still in the cache.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : text_(text) {}

    // The first CR, LF or zero byte at or after from; the text's size when there is none.
    size_t Next(size_t from) {
        while (true) {
            if (from >= windowEnd_)
                Slide(from);
            for (Mark& mark : marks_) {
                if (mark.at < from)
                    mark.at = Find(mark.ch, from);
            }
            const size_t next = std::min({marks_[0].at, marks_[1].at, marks_[2].at});
            if (next < windowEnd_ || windowEnd_ == text_.size())
                return next;
            from = windowEnd_;
        }
    }

private:
    static constexpr size_t kWindow = size_t{16} << 10;

    struct Mark {
        char ch;
        size_t at;  // the next one in the window, or the window's end
    };

    void Slide(size_t from) {
        windowEnd_ = std::min(text_.size(), from + kWindow);
        for (Mark& mark : marks_)
            mark.at = Find(mark.ch, from);
    }

    size_t Find(char ch, size_t from) const {
        const void* found = std::memchr(text_.data() + from, ch, windowEnd_ - from);
        return found == nullptr
                   ? windowEnd_
                   : static_cast<size_t>(static_cast<const char*>(found) - text_.data());
    }

    std::string_view text_;
    size_t windowEnd_ = 0;
    Mark marks_[3] = {{'\r', 0}, {'\n', 0}, {'\0', 0}};
};

// Hands every line of the text, up to a zero byte, to line, in one pass over the text; a
// line ends at CR, LF or CR LF, and a final break gives no empty last line. Stops when line
// returns false.
template <typename Line>
void ForEachLine(std::string_view text, Line&& line) {
    LineEnds ends(text);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = ends.Next(start);
        const bool last = end == text.size() || text[end] == '\0';
        if (start == end && text[end] == '\0')
            return;
        if (!line(text.substr(start, end - start)) || last)
            return;
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// The lines of the text, each in a string of its own, made in one pass; none when there are
// more than limit.
std::optional<std::vector<std::string>> MakeLines(std::string_view text, size_t limit) {
    std::vector<std::string> lines;
    bool tooMany = false;
    ForEachLine(text, [&lines, &tooMany, limit](std::string_view line) {
        tooMany = lines.size() == limit;
        if (!tooMany)
            lines.emplace_back(line);
        return !tooMany;
    });
    if (tooMany)
        return std::nullopt;
    return lines;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    return *MakeLines(text, SIZE_MAX);
}

std::vector<std::string> SheetLines(std::string_view text, const std::string& name) {
    auto lines = MakeLines(text, MaxSheetLines);
    if (!lines)
        throw FileOpenError(name, "more than " + std::to_string(MaxSheetLines) + " lines");
    return std::move(*lines);
}

std::string LadderFileBytes(const std::vector<std::string>& sheet) {
    std::string bytes = SheetText(sheet);
    CompressLadderStream(bytes);
    return bytes;
}

std::optional<std::string> ReadLadderFileText(const std::string& name) {
    // No file within the text limit needs more than this: stored deflate blocks add five
    // bytes to every 64 KiB.
    constexpr size_t kLongestFile = MaxLadderTextSize + MaxLadderTextSize / 8192 + 1024;
    auto bytes = ReadWholeFile(name, kLongestFile);
    if (!bytes)
        return std::nullopt;
    if (bytes->size() > kLongestFile)
        throw ZlibError();
    DecompressLadderStream(*bytes);
    return bytes;
}

void WriteLadderFile(const std::string& name, const std::vector<std::string>& sheet) {
    ReplaceFileAtomically(name, LadderFileBytes(sheet));
}

void OpenLadderFile(const std::string& name) {
    if (EditRefused())
        return;
    std::string chosen = name;
    if (chosen.empty()) {
        const auto answer = AskFileName(FileDialogKind::Open);
        if (!answer)
            return;
        chosen = *answer;
    }
    const auto text = ReadLadderFileText(chosen);
    if (!text)
        return;
    std::vector<std::string> lines = SheetLines(*text, chosen);
    PassThroughTempFile(*text);
    LoadSheet(std::move(lines));
    SetViewHeight(SheetViewHeight());
    RequestRepaint();
}

bool SaveLadderFile(const std::vector<std::string>& sheet) {
    const auto name = AskFileName(FileDialogKind::Save);
    return name && SaveLadderFileTo(*name, sheet);
}

bool SaveLadderFileTo(const std::string& name, const std::vector<std::string>& sheet) {
    if (FileExists(name) && !AskYesNo("FileExists! Cover it?", "Save Comfirm")) {
        ShowInformation("File not save", "Save Comfirm");
        return false;
    }
    WriteLadderFile(name, sheet);
    return true;
}

}  // namespace vornlet
