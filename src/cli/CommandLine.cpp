// The command-line reader and the two streams every command line program writes.
#include "cli/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/ExitStatus.h"

namespace vornlet::cli {

namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

const OptionForm* FindOption(const CommandForm& form, std::string_view name) {
    const auto it = std::find_if(form.options.begin(), form.options.end(),
                                 [name](const OptionForm& option) { return option.name == name; });
    return it == form.options.end() ? nullptr : &*it;
}

// The whole text must be one decimal number. Parsing stops at the first character that does not
// belong, so "12x" leaves end short of the text's end and is refused, as are an empty text, a
// leading space or "+", and a number too big for long long. A minus sign does parse, so for a
// minimum of 0 it is the range test that turns "-1" away.
std::optional<std::string> NumberProblem(const OptionForm& option, const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= option.minimum &&
        value <= option.maximum) {
        return std::nullopt;
    }
    return "not a whole number from " + std::to_string(option.minimum) + " to " +
           std::to_string(option.maximum);
}

// A Number option is held to its range alone and its check pointer is not consulted. A Text option
// without a check takes any text, even the empty one that "--inputs=" gives.
std::optional<std::string> ValueProblem(const OptionForm& option, const std::string& value) {
    if (option.kind == OptionKind::Number)
        return NumberProblem(option, value);
    if (option.check != nullptr)
        return option.check(value);
    return std::nullopt;
}

// Runs over the arguments before any option is read, so a request for help wins over wrong usage
// elsewhere on the line, and even over standing where an option's value belongs, as in "--host
// --help". After "--" the same word is an ordinary operand.
bool AsksForHelp(const Args& args) {
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

// The choices hold: at most one option of each, exactly one where one is required.
bool ChoicesHold(const CommandForm& form, const CommandLine& line) {
    return std::all_of(form.choices.begin(), form.choices.end(), [&line](const OptionChoice& c) {
        // Counts the different names given, not how often each was written: "--il --il" counts 1
        // and passes, "--il --plcopen" counts 2 and fails.
        const auto given = std::count_if(c.names.begin(), c.names.end(),
                                         [&line](std::string_view name) { return line.Has(name); });
        return given == 1 || (given == 0 && !c.required);
    });
}

}  // namespace

std::string UsageLine(const CommandForm& form) {
    std::string line = "usage: " + std::string(form.program);
    if (!form.command.empty())
        line += " " + std::string(form.command);
    if (!form.synopsis.empty())
        line += " " + std::string(form.synopsis);
    return line;
}

std::string HelpText(const CommandForm& form) {
    std::string text = UsageLine(form) + "\n\n" + std::string(form.summary) + "\n\noptions:\n";
    const auto describe = [&text](std::string name, std::string_view help) {
        // Pads the name to 24 columns so that the help texts line up; a name of 24 characters or
        // more still gets one space after it.
        name.resize(std::max<size_t>(name.size() + 1, 24), ' ');
        text += "  " + name + std::string(help) + "\n";
    };
    for (const OptionForm& option : form.options) {
        if (option.help.empty())
            continue;
        describe(option.kind == OptionKind::Flag
                     ? std::string(option.name)
                     : std::string(option.name) + " " + std::string(option.valueName),
                 option.help);
    }
    // The reader answers --help itself, so no form lists it and its line is added here.
    describe("--help", "show this text");
    return text;
}

void ReportProblem(std::string_view program, const std::string& message) {
    std::cerr << program << ": " << message << '\n';
}

int WriteOutput(std::string_view program, std::string_view bytes) {
    // A write through std::cout that failed before (simulate's) left its reason in errno.
    if (std::cout.good())
        errno = 0;
    // What a command printed through std::cout has to leave before the bytes below go straight to
    // stdout, or the two could come out in the wrong order. With empty bytes the call only finds
    // out whether the earlier output got through.
    std::cout.flush();
    if (std::cout.good() &&
        (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) &&
        std::fflush(stdout) == 0) {
        return kExitDone;
    }
    // Saved before the report, since writing to std::cerr may change errno.
    const int error = errno;
    ReportProblem(program, error != 0 ? "cannot write to standard output: " +
                                            std::string(std::strerror(error))
                                      : std::string("cannot write to standard output"));
    return ExitStatusOf(Failure::Damaged);
}

bool CommandLine::Has(std::string_view option) const {
    return values_.find(option) != values_.end();
}

std::string CommandLine::Text(std::string_view option, std::string fallback) const {
    const auto it = values_.find(option);
    return it == values_.end() ? fallback : it->second;
}

std::vector<std::string> CommandLine::Texts(std::string_view option) const {
    const auto it = repeated_.find(option);
    return it == repeated_.end() ? std::vector<std::string>{} : it->second;
}

long long CommandLine::Number(std::string_view option, long long fallback) const {
    const auto it = values_.find(option);
    if (it == values_.end())
        return fallback;
    // The text passed NumberProblem when it was read as a Number option. Were it not a number,
    // from_chars would leave value untouched and the fallback would stand.
    long long value = fallback;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    return value;
}

int CommandLine::WrongUsage(const std::string& reason) const {
    // A reason is followed by the usage line on the same line: "PROGRAM: REASON; usage: ...".
    ReportProblem(form_->program,
                  reason.empty() ? UsageLine(*form_) : reason + "; " + UsageLine(*form_));
    return ExitStatusOf(Failure::Usage);
}

std::optional<int> CommandLine::TakeOption(const Args& args, size_t& at) {
    const std::string& arg = args[at];
    // Only the first "=" splits, so "--invariant=A=B" has the value "A=B". Without one, equals is
    // npos and the name is the whole argument.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionForm* option = FindOption(*form_, name);
    if (option == nullptr)
        return WrongUsage("unknown option " + Quoted(name));
    std::string value;
    if (option->kind == OptionKind::Flag) {
        if (equals != std::string::npos)
            return WrongUsage(name + " takes no value");
    } else if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
    } else if (at + 1 < args.size()) {
        // The next argument is the value whatever it looks like: "--host --rows" makes "--rows"
        // the host. Moving at keeps the caller's loop from reading it again.
        value = args[++at];
    } else {
        return WrongUsage();
    }
    // Checked before it is stored, so the line never holds a value that does not fit its option.
    if (const auto problem = ValueProblem(*option, value))
        return WrongUsage("bad value " + Quoted(value) + " for " + name + ": " + *problem);
    // This copy has to come before the move below, which empties value. A repeatable option stands
    // in both maps, since Has looks only in values_.
    if (option->repeatable)
        repeated_[name].push_back(value);
    // A later value wins, so that a script may give a default and its caller another.
    values_.insert_or_assign(name, std::move(value));
    return std::nullopt;
}

std::optional<int> ReadCommandLine(const Args& args, CommandLine& line) {
    const CommandForm& form = *line.form_;
    if (AsksForHelp(args))
        return WriteOutput(form.program, HelpText(form));
    bool optionsEnded = false;
    for (size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        // An empty argument is an operand too, and so is a second "--", because optionsEnded is
        // tested first. A name such as "-rows.txt" is read as an option unless "--" stands before
        // it.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            line.operands_.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (const auto status = line.TakeOption(args, at)) {
            return status;
        }
    }
    // Operands and options may be mixed, so counts and choices can be judged only once everything
    // has been read.
    if (line.operands_.size() < form.fewestOperands || line.operands_.size() > form.mostOperands ||
        !ChoicesHold(form, line)) {
        return line.WrongUsage();
    }
    return std::nullopt;
}

}  // namespace vornlet::cli
