// The commands of vornletc with their options and operands: the one description that the
// reader, every command's --help and vornletc --help are made from.
#include <climits>

#include "cli/CliCommands.h"
#include "core/base/SheetMetrics.h"
#include "core/transfer/NetworkDefaults.h"
#include "net/transfer/ListingSendJob.h"

namespace vornlet::cli {

// The help texts below name these defaults and metrics in words.
static_assert(kProgramPort == 5001, "the --port help of send names the program port");
// The summary of render says "708 pixels wide and 41 a line"; a change of either metric stops the
// build here until those words are changed with it.
static_assert(SheetWidth == 708 && RowHeight == 41, "the render help names the view's size");

namespace {

// Copied into the form of each command that takes --rows, so that they share one wording. For diff
// the one flag covers both OLD and NEW.
const OptionForm kRows{"--rows", OptionKind::Flag, {}, "FILE is a plain text file of rows"};

// A command takes a fixed number of operands: operands becomes both the fewest and the most, so
// pack with 2 refuses one name as well as three. The form keeps only views of the texts, not
// copies, so what is passed here must live as long as the table, as string literals do.
CommandForm Form(std::string_view command, std::string_view synopsis, std::string_view summary,
                 std::vector<OptionForm> options, size_t operands,
                 std::vector<OptionChoice> choices = {}) {
    // The values go by position in the order CommandForm declares its fields. Synopsis and summary
    // have the same type, so swapping them would still compile and only show in the usage line and
    // the help.
    return {"vornletc",         command,  synopsis, summary, std::move(options),
            std::move(choices), operands, operands};
}

}  // namespace

// Built on the first call and kept until the program ends. A CommandLine holds a pointer to its
// form, so the forms must neither move nor go away while a line is in use; the const static vector
// sees to both.
const std::vector<Command>& CommandTable() {
    // Option values go by position too: name, kind, value name, help, minimum, maximum, check,
    // repeatable. A Text option with a check therefore writes 0, 0 for a range that is not read.
    // Number options end at INT_MAX, so that a command can narrow the value to int without loss,
    // as diff does with --max-scans. The defaults in brackets are only words for the help: the
    // value used is the fallback the command passes to Number, such as the 60 of diff's
    // --max-seconds, and the two have to be changed together. A choice of one required name, as
    // for import, makes that option mandatory.
    static const std::vector<Command> table = {
        {Form("dump", "FILE", "write the sheet text held in a ladder file to standard output", {},
              1),
         DumpCommand},
        {Form("pack", "ROWS_FILE OUT_FILE", "write the ladder file of a plain text file of rows",
              {}, 2),
         PackCommand},
        {Form("compile", "[--rows] FILE",
              "compile a ladder file and write the statement list, one numbered statement a\n"
              "line, its words separated by tabs; a compile error goes to standard error, the\n"
              "refused rung's lines on a second line",
              {kRows}, 1),
         CompileCommand},
        {Form("send", "[--rows] FILE [--host HOST] [--port PORT]",
              "compile a ladder file and send its statement list over TCP",
              {kRows,
               {"--host", OptionKind::Text, "HOST", "host name or address (127.0.0.1)", 0, 0,
                SendHostProblem},
               {"--port", OptionKind::Text, "PORT", "port number or service name (5001)", 0, 0,
                SendPortProblem}},
              1),
         SendCommand},
        {Form("check", "[--rows] FILE",
              "compile every rung and tell for each whether its statements were kept,\n"
              "rewritten to match the diagram, or refused",
              {kRows}, 1),
         CheckCommand},
        {Form("diff", "[--rows] OLD NEW [--observe DEVICE ...]",
              "compare what two ladder files do, scan by scan from the same start, output by\n"
              "output: unchanged, moved, changed (with the input script after which they part),\n"
              "added or removed; status 1 when anything behaves differently, 3 when undecided",
              {kRows,
               {"--observe", OptionKind::Text, "DEVICE", "compare this device too (Y always)", 0, 0,
                nullptr, true},
               {"--max-scans", OptionKind::Number, "N", "scans the search may go back (100000)", 1,
                INT_MAX},
               {"--max-seconds", OptionKind::Number, "S", "seconds the comparison may take (60)", 1,
                INT_MAX}},
              2),
         DiffCommand},
        {Form("export", "--plcopen|--il [--rows] FILE OUT [--scan-ms MS]",
              "write the sheet as a PLCopen TC6 XML 2.01 project, or the compiled listing as an\n"
              "IEC 61131-3 instruction list whose timers match the controller's at MS a scan",
              {{"--plcopen", OptionKind::Flag, {}, "a PLCopen TC6 XML project"},
               {"--il", OptionKind::Flag, {}, "an IEC 61131-3 instruction list"},
               kRows,
               {"--scan-ms", OptionKind::Number, "MS", "length of one scan, for --il (100)", 1,
                INT_MAX}},
              2, {{{"--plcopen", "--il"}, true}}),
         ExportCommand},
        {Form("import", "--plcopen IN.xml OUT",
              "write the LD body of a PLCopen TC6 XML project as a ladder file; status 1 and\n"
              "the element's localId when it does not fit",
              {{"--plcopen", OptionKind::Flag, {}, "IN.xml is a PLCopen TC6 XML project"}}, 2,
              {{{"--plcopen"}, true}}),
         ImportCommand},
        {Form("render", "[--rows] FILE OUT.svg|OUT.png [--lines A-B]",
              "draw the diagram as the editor's view paints it, 708 pixels wide and 41 a line",
              {kRows,
               {"--lines", OptionKind::Text, "A-B", "lines A to B only (the END line counts)", 0, 0,
                LinesProblem}},
              2),
         RenderCommand},
        {Form("simulate", "[--rows | --listing] FILE [--scans N] [--scan-ms MS] [--inputs SCRIPT]",
              "run the compiled ladder file scan by scan and write \"SCAN DEVICE VALUE\" for\n"
              "every device that changed; SCRIPT lines \"SCAN X000 1\" drive inputs",
              {kRows,
               {"--listing", OptionKind::Flag, {}, "FILE is a statement-list text"},
               {"--scans", OptionKind::Number, "N", "how many scans (100)", 0, INT_MAX},
               {"--scan-ms", OptionKind::Number, "MS", "length of one scan (100)", 1, INT_MAX},
               {"--inputs", OptionKind::Text, "SCRIPT", "the input script"}},
              1, {{{"--rows", "--listing"}, false}}),
         SimulateCommand},
        {Form("verify", "[--rows] FILE --invariant EXPR [--invariant EXPR ...]",
              "prove each invariant after every scan, for every input sequence and scan time,\n"
              "or give the input script that breaks it; status 1 when one fails, 3 when one\n"
              "is unknown",
              {kRows,
               {"--invariant", OptionKind::Text, "EXPR", "an invariant, such as '!(Y000 & Y001)'",
                0, 0, nullptr, true},
               {"--max-scans", OptionKind::Number, "N", "scans the search may go back (100000)", 1,
                INT_MAX},
               {"--max-seconds", OptionKind::Number, "S", "seconds the search may take (60)", 1,
                INT_MAX}},
              1),
         VerifyCommand},
    };
    // Every caller gets the same table, so a reference to one of its forms stays good from call to
    // call.
    return table;
}

}  // namespace vornlet::cli
