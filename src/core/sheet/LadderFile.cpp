// Ladder files: the stream layout, the open and save flows with their dialogs, and the
// temporary file through which every opened text passes.
#include "core/sheet/LadderFile.h"

#include <zlib.h>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/io/FileSystem.h"
#include "core/io/Inflater.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/LineCutter.h"

namespace vornlet {

void ResetTempFileState() {
    Document().SetTempFile(true, {});
}

namespace {

constexpr size_t kLengthFieldSize = 4;

void PutLength(std::string& out, uint32_t length) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
}

int32_t GetLength(std::string_view stream) {
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
        length = (length << 8) | static_cast<unsigned char>(stream[static_cast<size_t>(i)]);
    }
    return static_cast<int32_t>(length);
}

// A stream that is not empty: the length its field states and the zlib stream behind it.
struct StreamLayout {
    std::string_view packed;
    size_t textLength = 0;
};

StreamLayout ReadLayout(std::string_view stream) {
    if (stream.size() < kLengthFieldSize)
        throw StreamReadError();
    const int32_t textLength = GetLength(stream);
    if (textLength < 0)
        throw ZlibError();
    return {stream.substr(kLengthFieldSize), static_cast<size_t>(textLength)};
}

// The bytes of the named file; no value when there is no such file.
std::optional<std::string> ReadLadderFileBytes(const std::string& name) {
    // No file within the text limit needs more than this: stored deflate blocks add five
    // bytes to every 64 KiB.
    constexpr size_t kLongestFile = MaxLadderTextSize + MaxLadderTextSize / 8192 + 1024;
    auto bytes = ReadWholeFile(name, kLongestFile);
    if (bytes && bytes->size() > kLongestFile)
        throw ZlibError();
    return bytes;
}

FileOpenError TooManyLines(const std::string& name) {
    return FileOpenError(name, "more than " + std::to_string(MaxSheetLines) + " lines");
}

// The text taken out of a file replaces the sheet only once it has passed the temporary file.
void PassThroughTempFile(std::string_view text) {
    if (TempNameNeeded)
        Document().SetTempFile(false, CreateUniqueTempFile("~config"));
    // Someone may have cleaned the temporary folder since the first opening of this run.
    if (!OverwriteOwnFile(TempLoadFile, text)) {
        Document().SetTempFile(false, CreateUniqueTempFile("~config"));
        OverwriteOwnFile(TempLoadFile, text);
    }
}

// Releasing the rows of a big sheet is a cache miss for every row, milliseconds in all; a
// thread of its own does it once the new sheet is in place, so that opening does not wait.
// The rows are no one's but that thread's, so nothing waits for it either.
void ReleaseOnThread(std::vector<std::string> rows) {
    constexpr size_t kRowsWorthAThread = 4096;
    if (rows.size() < kRowsWorthAThread)
        return;
    try {
        std::thread([old = std::move(rows)]() mutable {
            std::vector<std::string>().swap(old);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the rows go here, as they would have without one.
    }
}

// What the inflating thread has made of the text so far, for the thread that cuts its lines.
class TextSoFar {
public:
    void Show(std::string_view soFar) {
        const std::lock_guard lock(mutex_);
        soFar_ = soFar;
        changed_.notify_one();
    }
    void End() {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_one();
    }
    // Waits for more than seen bytes; no value once the inflate has ended.
    std::optional<std::string_view> WaitBeyond(size_t seen) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ended_ || soFar_.size() > seen; });
        if (ended_)
            return std::nullopt;
        return soFar_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view soFar_;
    bool ended_ = false;
};

struct OpenedFile {
    RawText text;
    std::vector<std::string> lines;
};

// The stream is inflated on a thread of its own while this one cuts the lines of what is
// there already: each takes about as long as the other, and opening would pay for both one
// after the other. A failure of the inflate comes first, as when the lines were cut after it.
OpenedFile InflateAndCut(const StreamLayout& layout, const std::string& name) {
    OpenedFile opened;
    TextSoFar soFar;
    std::exception_ptr inflateFailure;
    const auto inflate = [&] {
        try {
            Inflater().Inflate(layout.packed, layout.textLength, opened.text,
                               [&soFar](std::string_view part) { soFar.Show(part); });
        } catch (...) {
            inflateFailure = std::current_exception();
        }
        soFar.End();
    };
    std::thread inflating;
    try {
        inflating = std::thread(inflate);
    } catch (const std::system_error&) {
        inflate();  // no thread to be had: one after the other
    }
    LineCutter cutter(MaxSheetLines);
    std::exception_ptr cutFailure;
    try {
        size_t seen = 0;
        while (const auto part = soFar.WaitBeyond(seen)) {
            cutter.Cut(*part, false);
            seen = part->size();
        }
    } catch (...) {
        cutFailure = std::current_exception();
    }
    if (inflating.joinable())
        inflating.join();
    if (inflateFailure)
        std::rethrow_exception(inflateFailure);
    if (cutFailure)
        std::rethrow_exception(cutFailure);
    cutter.Cut(opened.text.View(), true);
    if (cutter.TooMany())
        throw TooManyLines(name);
    opened.lines = std::move(cutter.Lines());
    return opened;
}

// The text of the named file and its lines, as ReadLadderFileText and SheetLines give them.
std::optional<OpenedFile> ReadOpenedFile(const std::string& name) {
    const auto bytes = ReadLadderFileBytes(name);
    if (!bytes)
        return std::nullopt;
    if (bytes->empty())
        return OpenedFile{};
    const StreamLayout layout = ReadLayout(*bytes);
    if (layout.textLength == 0)
        return OpenedFile{};
    return InflateAndCut(layout, name);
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
    const StreamLayout layout = ReadLayout(stream);
    std::string text;
    if (layout.textLength > 0)
        Inflater().Inflate(layout.packed, layout.textLength, text, [](std::string_view) {});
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

std::vector<std::string> SplitLines(std::string_view text) {
    LineCutter cutter(SIZE_MAX);
    cutter.Cut(text, true);
    return std::move(cutter.Lines());
}

std::vector<std::string> SheetLines(std::string_view text, const std::string& name) {
    LineCutter cutter(MaxSheetLines);
    cutter.Cut(text, true);
    if (cutter.TooMany())
        throw TooManyLines(name);
    return std::move(cutter.Lines());
}

std::string LadderFileBytes(const std::vector<std::string>& sheet) {
    std::string bytes = SheetText(sheet);
    CompressLadderStream(bytes);
    return bytes;
}

std::optional<std::string> ReadLadderFileText(const std::string& name) {
    auto bytes = ReadLadderFileBytes(name);
    if (bytes)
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
    auto opened = ReadOpenedFile(chosen);
    if (!opened)
        return;
    PassThroughTempFile(opened->text.View());
    ReleaseOnThread(Document().Replace(std::move(opened->lines)));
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
