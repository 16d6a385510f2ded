// Starting vornletc as a child process for the command-line tests.
#include "VornletcProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

// Runs a program as a child process, sends its output streams to files in the test folder, waits
// for it and returns status, output and peak memory. RunVornletc prepares the arguments and paths
// before it forks, and ExecChild does the redirection and the memory limit in the child.
// RunProgram searches the PATH and hands the file it finds to RunVornletc. The names .stdout and
// .stderr are the same for each run and are removed afterwards, so two runs in one folder must not
// overlap.
extern char** environ;

namespace vornlet {

namespace {

// Between fork and exec only calls that are safe in a child of a threaded process.
[[noreturn]] void ExecChild(const char* program, char* const* argv, const char* out,
                            const char* err, rlim_t addressSpace, bool closedPipe) {
    int outFd = -1;
    if (closedPipe) {
        // With the reading end closed before the exec, a write to the pipe raises SIGPIPE. The
        // default action is restored because an ignored signal would stay ignored across execve.
        int ends[2];
        if (::pipe(ends) != 0 || ::close(ends[0]) != 0)
            ::_exit(127);
        outFd = ends[1];
        ::signal(SIGPIPE, SIG_DFL);
    } else {
        outFd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    const int errFd = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
        ::_exit(127);
    if (addressSpace != RLIM_INFINITY) {
        // Soft and hard limit are equal, so an unprivileged program cannot raise its limit again.
        const rlimit limit{addressSpace, addressSpace};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(127);
    }
    ::execve(program, argv, environ);
    ::_exit(127);
}

}  // namespace

VornletcRun RunVornletc(const TempFolder& folder, std::vector<std::string> args,
                        const VornletcStart& start) {
    const std::string program = start.program.empty() ? VORNLETC_PATH : start.program;
    args.insert(args.begin(), program);
    // These pointers lead into the strings of args, which must therefore stay unchanged until the
    // exec. execve needs the null pointer at the end.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outName = folder / ".stdout";
    const std::string errName = folder / ".stderr";
    const std::string& outTarget = start.standardOutput.empty() ? outName : start.standardOutput;
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start vornletc");
    if (pid == 0)
        ExecChild(program.c_str(), argv.data(), outTarget.c_str(), errName.c_str(),
                  start.addressSpace, start.closedPipe);
    int status = 0;
    rusage usage{};
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(start.killAfterSeconds);
    for (;;) {
        // Without a time limit wait4 blocks and the deadline plays no part, since 0 comes back
        // only under WNOHANG. With one, the loop polls every 5 ms and goes on after the kill until
        // the child has been reaped.
        const pid_t ended = ::wait4(pid, &status, start.killAfterSeconds > 0 ? WNOHANG : 0, &usage);
        if (ended == pid || (ended < 0 && errno != EINTR))
            break;
        if (ended == 0 && std::chrono::steady_clock::now() > deadline)
            ::kill(pid, SIGKILL);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    VornletcRun run{
        WIFEXITED(status) ? WEXITSTATUS(status) : -1,
        start.standardOutput.empty() && !start.closedPipe ? ReadBytes(outName) : std::string(),
        ReadBytes(errName), usage.ru_maxrss};
    ::unlink(outName.c_str());
    ::unlink(errName.c_str());
    return run;
}

VornletcRun RunProgram(const TempFolder& folder, const std::string& name,
                       std::vector<std::string> args) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // For "/a:/b" the entries end at 2 and 5; start then becomes 6, past the size of 5, and the
    // loop ends.
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            VornletcStart how;
            how.program = candidate;
            return RunVornletc(folder, std::move(args), how);
        }
        start = end + 1;
    }
    return {127, "", "no " + name + " on the PATH", 0};
}

}  // namespace vornlet
