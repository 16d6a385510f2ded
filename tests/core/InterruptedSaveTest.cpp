// A save killed at any moment leaves the target with its old or its new content, and the
// next save succeeds and clears what the killed one left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TempFolder.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

using Clock = std::chrono::steady_clock;

// Rows of pseudo-random bytes hardly compress, so writing the file takes a good part of the
// save and the kills also meet the half-written new file. The save takes rows as they are.
std::vector<std::string> RandomRows(int lines, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(14, 255);
    std::vector<std::string> rows(static_cast<size_t>(lines));
    for (auto& row : rows) {
        for (int k = 0; k < 500; ++k) {
            row += static_cast<char>(pick(random));
        }
    }
    return rows;
}

// Starts a child that saves the sheet over the target and ends without running any exit
// handlers of the test process.
pid_t StartSave(const std::string& target, const std::vector<std::string>& sheet) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            WriteLadderFile(target, sheet);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(InterruptedSaveTest, EveryKillLeavesOldOrNewContentAndTheNextSaveSucceeds) {
    TempFolder folder;
    const std::string target = folder / "prog.txt";
    const auto oldSheet = RandomRows(100, 1);
    const auto newSheet = RandomRows(2000, 2);
    const std::string oldBytes = LadderFileBytes(oldSheet);
    const std::string newBytes = LadderFileBytes(newSheet);

    WriteLadderFile(target, oldSheet);
    const auto started = Clock::now();
    const int status = WaitFor(StartSave(target, newSheet));
    const auto duration = Clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadBytes(target), newBytes);

    constexpr int kKills = 200;
    int keptOld = 0;
    int foundNew = 0;
    int leftovers = 0;
    for (int i = 0; i < kKills; ++i) {
        WriteLadderFile(target, oldSheet);
        ASSERT_EQ(ReadBytes(target), oldBytes) << "kill " << i;
        ASSERT_EQ(folder.Entries(), std::vector<std::string>{"prog.txt"}) << "kill " << i;
        const auto forked = Clock::now();
        const pid_t pid = StartSave(target, newSheet);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_until(forked + duration * i / kKills);
        ::kill(pid, SIGKILL);
        WaitFor(pid);

        const std::string content = ReadBytes(target);
        ASSERT_TRUE(content == oldBytes || content == newBytes) << "kill " << i;
        (content == oldBytes ? keptOld : foundNew) += 1;
        leftovers += static_cast<int>(folder.Entries().size()) - 1;
    }
    WriteLadderFile(target, oldSheet);
    EXPECT_EQ(ReadBytes(target), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"prog.txt"});
    EXPECT_GT(keptOld, 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    std::cout << "save of " << newBytes.size() << " bytes took " << ms << " ms; of " << kKills
              << " kills " << keptOld << " left the old content, " << foundNew << " the new, "
              << leftovers << " left a file beside the target\n";
}

TEST(InterruptedSaveTest, OnlyLeftoversOfDeadSavesAreCleared) {
    TempFolder folder;
    const std::string target = folder / "prog.txt";
    const std::string dead = folder / ".prog.txt.save-dead01";
    const std::string live = folder / ".prog.txt.save-live01";
    const std::string other = folder / ".prog.txt.save-x";
    for (const auto& name : {dead, live, other})
        WriteBytes(name, "partial");
    // A save in progress holds the lock on its file; this one is held here.
    const int liveFd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    WriteLadderFile(target, {"row"});
    EXPECT_EQ(folder.Entries(),
              (std::vector<std::string>{".prog.txt.save-live01", ".prog.txt.save-x", "prog.txt"}));
    ::close(liveFd);
    WriteLadderFile(target, {"row"});
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{".prog.txt.save-x", "prog.txt"}));
}

}  // namespace
}  // namespace vornlet
