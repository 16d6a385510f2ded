// vornletc send: a real vornletc process sending to real peers on 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "SheetTestRows.h"
#include "TempFolder.h"
#include "TestPeer.h"
#include "sheet/LadderFile.h"

extern char** environ;

namespace vornlet {
namespace {

using test::PeerKind;
using test::TestPeer;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun RunVornletc(const TempFolder& folder, std::vector<std::string> args) {
    args.insert(args.begin(), {VORNLETC_PATH, "send"});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = folder / "stdout";
    const std::string err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VORNLETC_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start vornletc");
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
}

// One rung per line: a contact, a wire across, a coil.
std::vector<std::string> ContactCoilRungs(int count) {
    std::map<int, std::string> cells;
    for (int col = 1; col < 11; ++col)
        cells[col] = std::string(HLineCellText);
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        cells[0] = "4@0&0@X" + std::to_string(100 + i % 100) + "&0&0&0@0";
        cells[11] = "8@0&0@Y" + std::to_string(100 + i % 100) + "&0&0&0@0";
        rows.push_back(RowWith(cells));
    }
    return rows;
}

// Rungs of eleven contacts in series and a coil: twelve statements each.
std::vector<std::string> ContactChainRungs(int count) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::map<int, std::string> cells;
        for (int col = 0; col < 11; ++col) {
            cells[col] = "4@0&0@X" + std::to_string(100 + col) + "&0&0&0@0";
        }
        cells[11] = "8@0&0@Y" + std::to_string(100 + i % 100) + "&0&0&0@0";
        rows.push_back(RowWith(cells));
    }
    return rows;
}

constexpr int kChainStatements = 12;

class SendCommandTest : public ::testing::Test {
protected:
    std::string LadderFile(const std::vector<std::string>& rows) {
        const std::string name = folder / "program.txt";
        WriteLadderFile(name, rows);
        return name;
    }

    TempFolder folder;
};

TEST_F(SendCommandTest, SendsTheCompiledListingOfALadderFile) {
    TestPeer peer(PeerKind::ReadAll);
    const CliRun run =
        RunVornletc(folder, {LadderFile(ContactCoilRungs(1)), "--port", peer.PortText()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 lines sent to " + peer.Destination() + "\n");
    EXPECT_EQ(peer.Finish(),
              std::vector<std::string>{" LD X100   \r\n OUT Y100   \r\n END    \r\n"});
}

TEST_F(SendCommandTest, SendsTheListingOfARowsFile) {
    const std::string rows = folder / "rows.txt";
    WriteBytes(rows, SheetText(ContactCoilRungs(2)));
    TestPeer peer(PeerKind::ReadAll);
    const CliRun run =
        RunVornletc(folder, {"--rows", rows, "--host", "127.0.0.1", "--port", peer.PortText()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(peer.Finish(),
              std::vector<std::string>{" LD X100   \r\n OUT Y100   \r\n LD X101   \r\n"
                                       " OUT Y101   \r\n END    \r\n"});
}

TEST_F(SendCommandTest, SendsASixtyThousandLineSheetCompletely) {
    const int rungs = 60000;
    const std::string file = LadderFile(ContactChainRungs(rungs));
    TestPeer peer(PeerKind::ReadAll);
    const CliRun run = RunVornletc(folder, {file, "--port", peer.PortText()});
    const int lines = rungs * kChainStatements + 1;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(lines) + " lines sent to " + peer.Destination() + "\n");
    const std::vector<std::string> received = peer.Finish();
    ASSERT_EQ(received.size(), 1u);
    const std::string rung =
        " LD X100   \r\n AND X101   \r\n AND X102   \r\n AND X103   \r\n AND X104   \r\n"
        " AND X105   \r\n AND X106   \r\n AND X107   \r\n AND X108   \r\n AND X109   \r\n"
        " AND X110   \r\n";
    EXPECT_EQ(received[0].substr(0, rung.size()), rung);
    EXPECT_EQ(received[0].substr(rung.size(), 14), " OUT Y100   \r\n");
    EXPECT_EQ(std::count(received[0].begin(), received[0].end(), '\n'), lines);
    EXPECT_EQ(received[0].substr(received[0].size() - 10), " END    \r\n");
}

struct BadInputCase {
    const char* name;
    std::string bytes;  // empty: no file at all
    std::vector<std::string> extra;
    int status;
    std::string err;
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

class SendCommandInputTest : public SendCommandTest,
                             public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(SendCommandInputTest, RefusesBeforeConnecting) {
    const std::string name = folder / "input.txt";
    if (!GetParam().bytes.empty())
        WriteBytes(name, GetParam().bytes);
    TestPeer peer(PeerKind::ReadAll);
    std::vector<std::string> args = {name, "--port", peer.PortText()};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    const CliRun run = RunVornletc(folder, args);
    EXPECT_EQ(run.status, GetParam().status);
    std::string err = GetParam().err;
    if (const size_t at = err.find("NAME"); at != std::string::npos)
        err.replace(at, 4, name);
    EXPECT_EQ(run.err, "vornletc: " + err + "\n");
    EXPECT_TRUE(peer.Finish().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SendCommandInputTest,
    ::testing::Values(
        BadInputCase{"MissingFile", "", {}, 2, "NAME: no such file"},
        BadInputCase{"TooShortForItsLength", "ab", {}, 2, "NAME: Stream read error"},
        BadInputCase{"DamagedStream", std::string("\x05\0\0\0garbage", 11), {}, 2, "NAME: error"},
        BadInputCase{"SecondFile",
                     "",
                     {"other.txt"},
                     2,
                     "usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]"},
        BadInputCase{"PortWithoutValue",
                     "",
                     {"--port"},
                     2,
                     "usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Its listing's bytes (over 5 MB) exceed every socket buffer between the two ends.
constexpr int kHugeSheet = 30000;

class SendCommandPeerTest : public SendCommandTest,
                            public ::testing::WithParamInterface<PeerKind> {};

TEST_P(SendCommandPeerTest, FailsWithTheReason) {
    const int rungs = test::LetsConnect(GetParam()) ? kHugeSheet : 1;
    const std::string file = LadderFile(ContactChainRungs(rungs));
    TestPeer peer(GetParam());
    const CliRun run = RunVornletc(folder, {file, "--port", peer.PortText()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string prefix = "vornletc: ";
    ASSERT_TRUE(run.err.starts_with(prefix) && run.err.ends_with("\n")) << run.err;
    EXPECT_TRUE(
        peer.IsExpectedResult(run.err.substr(prefix.size(), run.err.size() - prefix.size() - 1),
                              rungs * kChainStatements + 1));
}

INSTANTIATE_TEST_SUITE_P(Peers, SendCommandPeerTest, ::testing::ValuesIn(test::kMisbehavingPeers),
                         [](const auto& info) {
                             return std::string(test::PeerKindName(info.param));
                         });

}  // namespace
}  // namespace vornlet
