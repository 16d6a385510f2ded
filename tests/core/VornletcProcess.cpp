// Starting vornletc as a child process for the command-line tests.
#include "VornletcProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

// Runs the program with fork and execve, the parent's environment passed on. The parent prepares
// arguments and file names before the fork; the child redirects its output, applies the memory
// limit and turns into the program; the parent waits for its end and only then reads the files.
// With files instead of pipes, the child cannot block on a full pipe while the parent waits. A
// child that fails before the program starts exits with 127.
extern char** environ;

namespace vornlet {

namespace {

// Between fork and exec only calls that are safe in a child of a threaded process.
[[noreturn]] void ExecChild(char* const* argv, const char* out, const char* err,
                            rlim_t addressSpace) {
    const int outFd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
        ::_exit(127);
    // Set in the child, so the test process stays unlimited; the limit survives execve and binds
    // the program.
    if (addressSpace != RLIM_INFINITY) {
        const rlimit limit{addressSpace, addressSpace};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(127);
    }
    ::execve(VORNLETC_PATH, argv, environ);
    ::_exit(127);
}

}  // namespace

VornletcRun RunVornletc(const TempFolder& folder, std::vector<std::string> args,
                        const VornletcStart& start) {
    // Inserted before the pointers are collected, because growing the vector can move the strings.
    args.insert(args.begin(), VORNLETC_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // execve finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const std::string outName = folder / ".stdout";
    const std::string errName = folder / ".stderr";
    // With another target, .stdout is never created, so it is not read below.
    const std::string& outTarget = start.standardOutput.empty() ? outName : start.standardOutput;
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start vornletc");
    if (pid == 0)
        ExecChild(argv.data(), outTarget.c_str(), errName.c_str(), start.addressSpace);
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, which is then repeated; wait4 also yields this one child's
    // memory use.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    VornletcRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                    start.standardOutput.empty() ? ReadBytes(outName) : std::string(),
                    ReadBytes(errName), usage.ru_maxrss};
    ::unlink(outName.c_str());
    ::unlink(errName.c_str());
    return run;
}

}  // namespace vornlet
