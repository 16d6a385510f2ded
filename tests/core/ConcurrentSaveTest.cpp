// Saves of one file at the same moment, by separate programs, all succeed: the last rename
// wins, the target holds one whole save, and no save file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <set>

#include "TempFolder.h"
#include "ZlibStreams.h"

// Starts twenty processes that each pack their own rows file onto one shared target, and repeats
// this for fifty rounds. The packed form of each rows file is worked out beforehand, so the target
// can be checked against the set of whole saves. StartPack does not wait, so all writers of a
// round are started before ExitStatusOf collects the first.
extern char** environ;

namespace vornlet {
namespace {

constexpr int kWriters = 20;
constexpr int kRounds = 50;

pid_t StartPack(const std::string& rows, const std::string& target) {
    // The argument array needs writable characters, so each argument gets a string that lives
    // until the spawn returns.
    std::string program = VORNLETC_PATH;
    std::string command = "pack";
    std::string rowsArg = rows;
    std::string targetArg = target;
    char* argv[] = {program.data(), command.data(), rowsArg.data(), targetArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VORNLETC_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int ExitStatusOf(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A process ended by a signal has no exit status; -1 counts it as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConcurrentSaveTest, TwentyPacksOntoOneTargetAllSucceedRoundAfterRound) {
    TempFolder folder;
    std::set<std::string> packed;
    std::vector<std::string> rowsFiles;
    for (int w = 0; w < kWriters; ++w) {
        const std::string text = "rows of writer " + std::to_string(w) + "\r\n";
        rowsFiles.push_back(folder / ("rows" + std::to_string(w)));
        WriteBytes(rowsFiles.back(), text);
        packed.insert(LadderBytes(text));
    }
    const std::string target = folder / "prog.txt";
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<pid_t> writers;
        for (const std::string& rows : rowsFiles)
            writers.push_back(StartPack(rows, target));
        for (const pid_t pid : writers) {
            ASSERT_GT(pid, 0);
            failures += ExitStatusOf(pid) == 0 ? 0 : 1;
        }
        ASSERT_TRUE(packed.contains(ReadBytes(target))) << "round " << round;
        // The twenty rows files and the target make 21 entries; a leftover save file would raise
        // the number.
        ASSERT_EQ(folder.Entries().size(), rowsFiles.size() + 1) << "round " << round;
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace vornlet
