// The one reader of command lines, for every command of vornletc and for vornlet-plc: each
// command is described by a table of its options and operands, and the reader holds every
// command line to the same rules.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet::cli {

using Args = std::vector<std::string>;

// Why a value does not fit its option (a phrase such as "not a port number"); no value when
// it fits.
using ValueCheck = std::optional<std::string> (*)(const std::string& value);

enum class OptionKind {
    Flag,    // --rows
    Text,    // --host HOST, checked by its ValueCheck when it has one
    Number,  // --scans N, a decimal whole number from minimum to maximum
};

struct OptionForm {
    std::string_view name;  // with its dashes: "--rows"
    OptionKind kind = OptionKind::Flag;
    std::string_view valueName = {};  // "HOST", shown in the help
    std::string_view help = {};       // empty: accepted, but not listed by --help
    long long minimum = 0;
    long long maximum = 0;
    ValueCheck check = nullptr;
    bool repeatable = false;  // every value given is kept (--invariant A --invariant B)
};

// Options of which at most one may be given, or exactly one when required.
struct OptionChoice {
    std::vector<std::string_view> names;
    bool required = false;
};

struct CommandForm {
    std::string_view program;   // "vornletc"
    std::string_view command;   // "dump"; empty for a program without commands
    std::string_view synopsis;  // what follows the command in its usage line: "[--rows] FILE"
    std::string_view summary;   // what it does, for --help
    std::vector<OptionForm> options;
    std::vector<OptionChoice> choices;
    size_t fewestOperands = 0;
    size_t mostOperands = 0;
};

// "usage: vornletc dump FILE"
std::string UsageLine(const CommandForm& form);
// The text of PROGRAM [COMMAND] --help: the usage line, the summary and the options.
std::string HelpText(const CommandForm& form);

// One line "PROGRAM: MESSAGE" on standard error.
void ReportProblem(std::string_view program, const std::string& message);
// Writes bytes to standard output and flushes it; when that fails (a full disk, a closed
// pipe) reports why and returns 2, else 0.
int WriteOutput(std::string_view program, std::string_view bytes);

// A command line as read: the options given, with their values, and the operands in order.
class CommandLine {
public:
    explicit CommandLine(const CommandForm& form) : form_(&form) {}

    bool Has(std::string_view option) const;
    // The option's value, or fallback when it was not given.
    std::string Text(std::string_view option, std::string fallback = {}) const;
    long long Number(std::string_view option, long long fallback) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> Texts(std::string_view option) const;
    const std::vector<std::string>& Operands() const { return operands_; }
    const std::string& Operand(size_t k) const { return operands_.at(k); }

    // Reports wrong usage (with the reason when there is one, else the usage line) and returns
    // the status for it, 2: for the checks that only the command can make.
    int WrongUsage(const std::string& reason = {}) const;

private:
    friend std::optional<int> ReadCommandLine(const Args& args, CommandLine& line);
    // Reads the option at args[at] and its value, moving at past them; the status to end with
    // when it is wrong.
    std::optional<int> TakeOption(const Args& args, size_t& at);

    const CommandForm* form_;
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::vector<std::string>, std::less<>> repeated_;
    std::vector<std::string> operands_;
};

// Reads args into line by its form. Options and operands may come in any order; "--" ends the
// options, "--name=value" is "--name value", and "-" is an operand. No value when the command
// is to run; otherwise the status to end with: 0 once --help (or -h) has been answered on
// standard output, 2 once wrong usage has been reported (an unknown option, a value that is
// missing or does not fit, an option given with one it excludes, too few or too many
// operands). An option given again takes its later value, unless it is repeatable.
std::optional<int> ReadCommandLine(const Args& args, CommandLine& line);

}  // namespace vornlet::cli
