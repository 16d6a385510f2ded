// The editor's command line, run as a program: an option of no one, too many files, and a
// file that cannot be opened each end it at once with the reason and the status for it,
// before any window shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Starts the editor as a separate process for one table row at a time and compares its exit code
// and its lines on standard error with that row. An "@" in a row becomes the path of a folder made
// for that run, in the arguments and in the expected message alike, so the rows need no real path.
// In the table, status 2 goes with arguments wrong in themselves and status 1 with a file that
// cannot be opened.
struct CommandLineCase {
    const char* name;
    QStringList arguments;  // "@" stands for the scratch folder
    int status;
    const char* message;  // standard error, "@" again the scratch folder
    friend void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }
};

class EditorCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(EditorCommandLineTest, EndsWithTheReason) {
    const CommandLineCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList arguments;
    for (const QString& arg : c.arguments)
        arguments << QString(arg).replace(u'@', folder.path());
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A child process takes its leak checker's settings from the environment; the macro is a
    // string literal joined to the text before it.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" VORNLET_LSAN_SUPPRESSIONS));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(VORNLET_EDITOR_PATH), arguments);
    // An editor that accepted the arguments and opened its window would keep running, and this 30
    // second limit is where that shows.
    ASSERT_TRUE(editor.waitForFinished(30000)) << "the editor did not end";
    // The exit code has a meaning only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), c.status);
    // Lines without the program's prefix, such as a library's warnings, are left out; what remains
    // must be exactly one line.
    const QStringList lines = QString::fromLocal8Bit(editor.readAllStandardError())
                                  .split(u'\n', Qt::SkipEmptyParts)
                                  .filter(QStringLiteral("vornlet:"));
    EXPECT_EQ(lines, QStringList{QString::fromLatin1(c.message).replace(u'@', folder.path())});
    EXPECT_TRUE(editor.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, EditorCommandLineTest,
    ::testing::Values(CommandLineCase{"UnknownOption",
                                      {QStringLiteral("--bogus")},
                                      2,
                                      "vornlet: unknown option '--bogus' (see vornlet --help)"},
                      CommandLineCase{"UnknownShortOption",
                                      {QStringLiteral("-q"), QStringLiteral("@/a.txt")},
                                      2,
                                      "vornlet: unknown option '-q' (see vornlet --help)"},
                      CommandLineCase{"TwoFiles",
                                      {QStringLiteral("@/a.txt"), QStringLiteral("@/b.txt")},
                                      2,
                                      "vornlet: one FILE at most (see vornlet --help)"},
                      CommandLineCase{"MissingFile",
                                      {QStringLiteral("@/missing.txt")},
                                      1,
                                      "vornlet: cannot open '@/missing.txt': no such file"},
                      CommandLineCase{"Folder",
                                      {QStringLiteral("@")},
                                      1,
                                      "vornlet: cannot open '@': it is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
