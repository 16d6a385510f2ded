// Starting vornletc as a child process for the command-line tests.
#include "VornletcProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace vornlet {

VornletcRun RunVornletc(const TempFolder& folder, std::vector<std::string> args) {
    return RunProgram(folder, VORNLETC_PATH, std::move(args));
}

VornletcRun RunProgram(const TempFolder& folder, const std::string& program,
                       std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outName = folder / ".stdout";
    const std::string errName = folder / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {127, "", "cannot start " + program};
    int status = 0;
    ::waitpid(pid, &status, 0);
    VornletcRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(outName),
                    ReadBytes(errName)};
    ::unlink(outName.c_str());
    ::unlink(errName.c_str());
    return run;
}

}  // namespace vornlet
