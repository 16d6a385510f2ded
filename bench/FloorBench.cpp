// The costs beside their floors, each measured in the same run: a compile of mixed sheets of
// 2,000 to 60,000 lines beside one bare scan of the sheet's file (read it, find every row and
// every ";", "@" and "&"), with the compile's peak of heap memory; `vornletc compile --rows`
// beside the floor program (floor/split_floor.cpp) as whole processes, with the compile's peak
// resident memory; dump and open beside a bare inflate of the same ladder file; pack beside a
// bare deflate at level 9.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/Compiler.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace {

// Heap bytes in use and their peak, counted by the operators new and delete of this program
// while `counting` is set, so that the timed rounds pay nothing for the count. Each block
// carries a header with the bytes it was counted for (0 when it was not), so that a block
// released while counting subtracts exactly what it added.
constexpr size_t kHeader = alignof(std::max_align_t);
std::atomic<bool> counting{false};
std::atomic<long long> heapInUse{0};
std::atomic<long long> heapPeak{0};

void* Counted(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + (size == 0 ? 1 : size)));
    if (block == nullptr)
        throw std::bad_alloc();
    long long bytes = 0;
    if (counting.load(std::memory_order_relaxed)) {
        bytes = static_cast<long long>(malloc_usable_size(block) - kHeader);
        const long long now = heapInUse += bytes;
        long long peak = heapPeak.load();
        while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
        }
    }
    *reinterpret_cast<long long*>(block) = bytes;
    return block + kHeader;
}

void Uncounted(void* data) {
    if (data == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(data) - kHeader;
    if (const long long bytes = *reinterpret_cast<long long*>(block))
        heapInUse -= bytes;
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    return Counted(size);
}
void* operator new[](size_t size) {
    return Counted(size);
}
void operator delete(void* block) noexcept {
    Uncounted(block);
}
void operator delete[](void* block) noexcept {
    Uncounted(block);
}
void operator delete(void* block, size_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, size_t) noexcept {
    Uncounted(block);
}

namespace vornlet {
namespace {

// The largest sheets list far more statements than the controller holds; the compile's time
// is measured all the same.
const ListingLimitLifted kBeyondTheController;
// Every compile here compiles the whole sheet, as vornletc does: no rungs are kept from one
// to the next (IncrementalCompileBench times the compile that keeps them).
const CompiledRungsNotKept kEveryRung;

using namespace bench;

using Clock = std::chrono::steady_clock;

template <typename Step>
double BestSeconds(int rounds, const Step& step) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        step();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

std::string TempPath(const std::string& leaf) {
    return (std::filesystem::temp_directory_path() / ("vornlet-floor-" + leaf)).string();
}

std::string ReadAll(const std::string& name) {
    std::string bytes;
    if (FILE* file = std::fopen(name.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            bytes.clear();
        std::fclose(file);
    }
    return bytes;
}

// The floor of any reader of the sheet: the file read and every row and separator found.
size_t BareScan(const std::string& rowsFile) {
    const std::string text = ReadAll(rowsFile);
    size_t marks = 0;
    for (const char ch : text)
        marks += ch == '\n' || ch == ';' || ch == '@' || ch == '&';
    return marks;
}

struct Sheet {
    std::vector<std::string> rows;
    std::string rowsFile;
    std::string ladderFile;
    size_t textBytes = 0;
};

Sheet MakeFiles(int lines) {
    Sheet sheet;
    sheet.rows = MakeMixedSheetOfLines(lines);
    const std::string text = SheetText(sheet.rows);
    sheet.textBytes = text.size();
    sheet.rowsFile = TempPath(std::to_string(lines) + ".rows");
    sheet.ladderFile = TempPath(std::to_string(lines) + ".txt");
    ReplaceFileAtomically(sheet.rowsFile, text);
    WriteLadderFile(sheet.ladderFile, sheet.rows);
    return sheet;
}

void BM_CompileBesideScan(benchmark::State& state) {
    const Sheet sheet = MakeFiles(static_cast<int>(state.range(0)));
    const double scan = BestSeconds(5, [&] { benchmark::DoNotOptimize(BareScan(sheet.rowsFile)); });
    // The peak counts everything the program holds for the sheet: its rows, the compile's
    // working state and the listing it leaves in the grid (operator new only: BuDDy's tables
    // come from malloc and are made once, at the first compile of the run).
    StartSheetModule();
    StartCompilerModule();
    const long long before = heapInUse.load();
    heapPeak = before;
    counting = true;
    LoadSheet(sheet.rows);
    CompileLadder();
    counting = false;
    const long long peak = heapPeak.load() - before;
    // The best round, as for the scan: other work on the machine only ever adds time.
    double compiled = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        CompileLadder();
        compiled = std::min(compiled, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["lines"] = LineCount;
    state.counters["statements"] = ListingRowCount() - 1;
    state.counters["text_MB"] = static_cast<double>(sheet.textBytes) / 1e6;
    state.counters["scan_ms"] = scan * 1e3;
    state.counters["compile_ms"] = compiled * 1e3;
    state.counters["scan_ratio"] = compiled / scan;
    state.counters["us_per_line"] = compiled / LineCount * 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    // The target: at most three times the text and 24 MB.
    state.counters["peak_budget_MB"] = 3.0 * static_cast<double>(sheet.textBytes) / 1e6 + 24.0;
    std::filesystem::remove(sheet.rowsFile);
    std::filesystem::remove(sheet.ladderFile);
}

BENCHMARK(BM_CompileBesideScan)
    ->ArgName("lines")
    ->Arg(2000)
    ->Arg(7500)
    ->Arg(15000)
    ->Arg(30000)
    ->Arg(60000)
    ->MinTime(4.0)
    ->Unit(benchmark::kMillisecond);

// One run of a program as a whole process, its output thrown away: the wall time from its
// start to its end.
double ProcessSeconds(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// The peak resident memory of one run, in MB, as /usr/bin/time tells it (0 without it). A
// child of this program would not do: Linux counts the memory of the process that started it,
// before its exec, in its peak, and this one holds every benchmark sheet.
double ProcessPeakMB(const std::vector<std::string>& arguments) {
    const std::string report = TempPath("peak");
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    if (!std::filesystem::exists(timed[0]))
        return 0;
    ProcessSeconds(timed);
    // A failing command's status comes first, on a line of its own.
    std::string text = ReadAll(report);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const long kilobytes = std::atol(text.substr(text.rfind('\n') + 1).c_str());
    std::filesystem::remove(report);
    return static_cast<double>(kilobytes) * 1024 / 1e6;
}

// vornletc compile --rows and the floor program on the same rows file, round after round so
// that both meet the same load on the machine; the best of three of each. The 60,000 mixed
// lines list more statements than the controller holds, so vornletc compiles the whole sheet
// and then refuses it (exit status 1) without writing the listing.
void BM_CompileProcessBesideFloor(benchmark::State& state) {
    const Sheet sheet = MakeFiles(static_cast<int>(state.range(0)));
    const std::vector<std::string> compile = {VORNLETC_PATH, "compile", "--rows", sheet.rowsFile};
    double floorSeconds = 1e9, compileSeconds = 1e9, peak = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            floorSeconds =
                std::min(floorSeconds, ProcessSeconds({SPLIT_FLOOR_PATH, sheet.rowsFile}));
            compileSeconds = std::min(compileSeconds, ProcessSeconds(compile));
        }
        peak = ProcessPeakMB(compile);
    }
    state.counters["text_MB"] = static_cast<double>(sheet.textBytes) / 1e6;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["compile_ms"] = compileSeconds * 1e3;
    // The target: at most four times the floor.
    state.counters["floor_ratio"] = compileSeconds / floorSeconds;
    state.counters["peak_rss_MB"] = peak;
    // The target: at most three times the text and 24 MB.
    state.counters["peak_budget_MB"] = 3.0 * static_cast<double>(sheet.textBytes) / 1e6 + 24.0;
    std::filesystem::remove(sheet.rowsFile);
    std::filesystem::remove(sheet.ladderFile);
}

BENCHMARK(BM_CompileProcessBesideFloor)
    ->ArgName("lines")
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The file read and its stream inflated into a buffer of the length the file states.
size_t BareInflate(const std::string& ladderFile) {
    const std::string bytes = ReadAll(ladderFile);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    uLongf size = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uLongf>(p[3]) << 24;
    std::string text(size, '\0');
    uncompress(reinterpret_cast<Bytef*>(text.data()), &size, p + 4,
               static_cast<uLong>(bytes.size() - 4));
    return size;
}

// The text deflated at level 9 behind its length field and the file written.
void BareDeflate(const std::string& text, const std::string& name) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string bytes(4 + size, '\0');
    compress2(reinterpret_cast<Bytef*>(bytes.data() + 4), &size,
              reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
    bytes.resize(4 + size);
    FILE* file = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// One run: dump (the stored text of the file), open (into the sheet) and pack (the rows
// into a ladder file), each beside its bare zlib step on the same bytes.
void BM_FilesBesideZlib(benchmark::State& state) {
    const Sheet sheet = MakeFiles(static_cast<int>(state.range(0)));
    StartSheetModule();
    const std::string text = SheetText(sheet.rows);
    const std::string packed = TempPath("packed.txt");
    const std::string bare = TempPath("bare.txt");
    const std::string temp = TempPath("temp");
    ReplaceFileAtomically(temp, "");
    double dump = 0, open = 0, pack = 0, inflate = 0, deflate = 0, lines = 0, temped = 0, cells = 0;
    for (auto _ : state) {
        inflate = BestSeconds(3, [&] { benchmark::DoNotOptimize(BareInflate(sheet.ladderFile)); });
        dump =
            BestSeconds(3, [&] { benchmark::DoNotOptimize(ReadLadderFileText(sheet.ladderFile)); });
        open = BestSeconds(3, [&] { OpenLadderFile(sheet.ladderFile); });
        // What opening adds to the inflate, step by step: the text cut into one string per
        // row that replace the sheet's (whose strings are released), and the text written
        // over the temporary file.
        lines = BestSeconds(3, [&] { LoadSheet(SheetLines(text, sheet.ladderFile)); });
        // Within those, the texts copied into rows that read their cells as they are loaded.
        cells = BestSeconds(3, [&] { benchmark::DoNotOptimize(SheetRows(sheet.rows)); });
        temped = BestSeconds(3, [&] { OverwriteOwnFile(temp, text); });
        deflate = BestSeconds(3, [&] { BareDeflate(text, bare); });
        pack = BestSeconds(3, [&] {
            const auto rows = ReadWholeFile(sheet.rowsFile, MaxLadderTextSize);
            WriteLadderFile(packed, SplitLines(*rows));
        });
    }
    state.counters["text_MB"] = static_cast<double>(sheet.textBytes) / 1e6;
    state.counters["inflate_ms"] = inflate * 1e3;
    state.counters["dump_ms"] = dump * 1e3;
    state.counters["open_ms"] = open * 1e3;
    state.counters["dump_ratio"] = dump / inflate;
    state.counters["open_ratio"] = open / inflate;
    state.counters["lines_ms"] = lines * 1e3;
    state.counters["temp_ms"] = temped * 1e3;
    state.counters["cells_ms"] = cells * 1e3;
    // Open can come no nearer its inflate than these three steps, done one after another.
    state.counters["open_steps_ratio"] = (inflate + lines + temped) / inflate;
    state.counters["deflate_ms"] = deflate * 1e3;
    state.counters["pack_ms"] = pack * 1e3;
    state.counters["pack_ratio"] = pack / deflate;
    for (const auto& name : {sheet.rowsFile, sheet.ladderFile, packed, bare, temp})
        std::filesystem::remove(name);
}

BENCHMARK(BM_FilesBesideZlib)
    ->ArgName("lines")
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornlet
