// vornletc send: a real vornletc process sending to real peers on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "TestPeer.h"
#include "VornletcProcess.h"
#include "core/device/DeviceModel.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

using test::PeerKind;
using test::TestPeer;

// vornletc send with these arguments.
VornletcRun RunSend(const TempFolder& folder, std::vector<std::string> args) {
    // The subcommand goes in front of everything. The vector is taken by value, so a caller that
    // passes its own list, as RefusesBeforeConnecting does, keeps it unchanged.
    args.insert(args.begin(), "send");
    return RunVornletc(folder, std::move(args));
}

// One LD, ten AND and one OUT from each rung of ContactChainRungs. The END of the whole listing is
// not in it, so n rungs make n * 12 + 1 lines.
constexpr int kChainStatements = 12;

// A device the operand check accepts: X000, X001, ...
std::string Device(char prefix, int col) {
    // The remainder keeps the number to one digit: column 10 gives X000 again, not a character
    // beyond '9'.
    return prefix + std::string("00") + static_cast<char>('0' + col % 10);
}

// Rungs of eleven contacts in series and a coil, twelve statements each.
std::vector<std::string> ContactChainRungs(int count) {
    // Eleven contacts and the coil fill the twelve columns exactly, so the row needs no filler.
    // The rows carry no link marks, so each stays a rung of its own although no empty line parts
    // them.
    std::string description;
    for (int col = 0; col < 11; ++col)
        description += Device('X', col) + " ";
    description += "(" + Device('Y', 1) + ")";
    return std::vector<std::string>(static_cast<size_t>(count), testing::BuildRow(description));
}

// The bytes that sending the listing of those rungs puts on the wire.
std::string ContactChainListing(int count) {
    // Must stay in step with ContactChainRungs: column 0 loads, the ten others are ANDed. Each
    // statement has a space before it and three after its operand, then CR LF; END, without an
    // operand, has four.
    std::string rung = " LD " + Device('X', 0) + "   \r\n";
    for (int col = 1; col < 11; ++col)
        rung += " AND " + Device('X', col) + "   \r\n";
    rung += " OUT " + Device('Y', 1) + "   \r\n";
    std::string listing;
    for (int i = 0; i < count; ++i)
        listing += rung;
    return listing + " END    \r\n";
}

class SendCommandTest : public ::testing::Test {
protected:
    // The name is fixed, so a test has one ladder file at a time.
    std::string LadderFile(const std::vector<std::string>& rows) {
        const std::string name = folder / "program.txt";
        WriteLadderFile(name, rows);
        return name;
    }

    // The test framework builds a new fixture for each test, so each one gets its own folder
    // object.
    TempFolder folder;
};

// No --host is given, so this also shows that the default host reaches the peer. The three lines
// counted are LD, OUT and END.
TEST_F(SendCommandTest, SendsTheCompiledListingOfALadderFile) {
    TestPeer peer(PeerKind::ReadAll);
    const VornletcRun run = RunSend(
        folder, {LadderFile(testing::BuildRows({"X100 ~~ (Y100)"})), "--port", peer.PortText()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 lines sent to " + peer.Destination() + "\n");
    EXPECT_EQ(peer.Finish(),
              std::vector<std::string>{" LD X100   \r\n OUT Y100   \r\n END    \r\n"});
}

// With --rows the file holds the plain sheet text, not the packed ladder file. Two rows without a
// link compile to two rungs, and END comes once, after the last.
TEST_F(SendCommandTest, SendsTheListingOfARowsFile) {
    const std::string rows = folder / "rows.txt";
    WriteBytes(rows, SheetText(testing::BuildRows({"X100 ~~ (Y100)", "X101 ~~ (Y101)"})));
    TestPeer peer(PeerKind::ReadAll);
    const VornletcRun run =
        RunSend(folder, {"--rows", rows, "--host", "127.0.0.1", "--port", peer.PortText()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(peer.Finish(),
              std::vector<std::string>{" LD X100   \r\n OUT Y100   \r\n LD X101   \r\n"
                                       " OUT Y101   \r\n END    \r\n"});
}

// 5000 rungs of 12 statements and END make 60001 lines. The whole stream is compared, so a piece
// that is lost, doubled or out of order fails the test.
TEST_F(SendCommandTest, SendsASixtyThousandLineListingCompletely) {
    const int rungs = 5000;
    const std::string file = LadderFile(ContactChainRungs(rungs));
    TestPeer peer(PeerKind::ReadAll);
    const VornletcRun run = RunSend(folder, {file, "--port", peer.PortText()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "60001 lines sent to " + peer.Destination() + "\n");
    EXPECT_EQ(peer.Finish(), std::vector<std::string>{ContactChainListing(rungs)});
}

TEST_F(SendCommandTest, ACompileErrorSendsNothing) {
    // Both lines have a gap between their contact and their output.
    const std::string file =
        LadderFile(testing::BuildRows({"", "X000 .. (Y000)", "X001 .. (Y001)"}));
    TestPeer peer(PeerKind::ReadAll);
    const VornletcRun run = RunSend(folder, {file, "--port", peer.PortText()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("Rung at lines 1 to 3 cannot be written")) << run.err;
    EXPECT_TRUE(peer.Finish().empty());
}

// The largest sheets people keep: 60,000 lines, here 15,000 rungs of two lines with a
// contact in parallel at the rail, each followed by two empty lines, packed into a ladder
// file, opened, compiled and sent: 60,001 statements, within what the controller holds.
TEST_F(SendCommandTest, SixtyThousandLineSheetIsSavedOpenedCompiledAndSent) {
    // The mark on X002 joins its right edge to the line above, which puts it parallel to X000
    // alone: OR X002 therefore comes before AND X001. One rung is four rows and also four
    // statements, so 15000 of them give 60000 rows and, with END, 60001 statements.
    const std::vector<std::string> rung =
        testing::BuildRows({"X000 X001 ~~ (Y000)", "X002| . .. .", "", ""});
    std::vector<std::string> rows;
    for (int i = 0; i < 15000; ++i)
        rows.insert(rows.end(), rung.begin(), rung.end());
    ASSERT_EQ(rows.size(), 60000u);
    const std::string file = LadderFile(rows);
    TestPeer peer(PeerKind::ReadAll);
    const VornletcRun run = RunSend(folder, {file, "--port", peer.PortText()});
    const int lines = 15000 * 4 + 1;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(lines) + " lines sent to " + peer.Destination() + "\n");
    const std::vector<std::string> received = peer.Finish();
    // Stops the test here if nothing arrived, since the next checks read the first element.
    ASSERT_EQ(received.size(), 1u);
    const std::string listing = " LD X000   \r\n OR X002   \r\n AND X001   \r\n OUT Y000   \r\n";
    EXPECT_EQ(received[0].substr(0, listing.size()), listing);
    // All rungs are the same, so the first one byte for byte and the total length stand in for
    // comparing the whole text.
    EXPECT_EQ(received[0].size(), 15000 * listing.size() + std::string(" END    \r\n").size());
}

// One input that must be refused. In err, NAME stands for the path of the input file, which is
// known only when the test runs.
struct BadInputCase {
    const char* name;
    std::string bytes;  // empty: no file at all
    std::vector<std::string> extra;
    int status;
    std::string err;
    // Found by the test framework when it prints a parameter, so a failure shows the case's name,
    // not its raw bytes.
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

class SendCommandInputTest : public SendCommandTest,
                             public ::testing::WithParamInterface<BadInputCase> {};

// The peer is listening and its port comes first in the arguments, so a connection would succeed
// if it were tried; an empty result therefore shows that the input was refused earlier. The extra
// arguments come last, so a second file or a second --port follows a command line that is
// otherwise complete.
TEST_P(SendCommandInputTest, RefusesBeforeConnecting) {
    const std::string name = folder / "input.txt";
    // SecondFile and PortWithoutValue leave the file out as well, yet expect the usage text: the
    // arguments are checked before the file is looked for.
    if (!GetParam().bytes.empty())
        WriteBytes(name, GetParam().bytes);
    TestPeer peer(PeerKind::ReadAll);
    std::vector<std::string> args = {name, "--port", peer.PortText()};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    const VornletcRun run = RunSend(folder, args);
    EXPECT_EQ(run.status, GetParam().status);
    std::string err = GetParam().err;
    // Messages without NAME, such as the usage text, are compared as they stand.
    if (const size_t at = err.find("NAME"); at != std::string::npos)
        err.replace(at, 4, name);
    EXPECT_EQ(run.err, "vornletc: " + err + "\n");
    EXPECT_TRUE(peer.Finish().empty());
}

// DamagedStream gives its length, 4 + 7 = 11 bytes, because a plain literal would end at its first
// zero byte. The case names become part of the test names, so they must be unique and made of
// letters and digits.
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
        // A port that is no number and no service is wrong usage, found before the file is read.
        BadInputCase{"UnknownPort",
                     LadderFileBytes(testing::BuildRows({"X000 ~~ (Y000)"})),
                     {"--port", "no-such-service"},
                     2,
                     "bad value 'no-such-service' for --port: Not a port number or service "
                     "name; usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]"},
        BadInputCase{"PortWithoutValue",
                     "",
                     {"--port"},
                     2,
                     "usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The most rungs of the chain whose listing the controller holds: 65533 statements, 0.8 MB,
// far more than the receive buffer of a peer that stops reading can take.
constexpr int kHugeSheet = (kMaxStatements - 1) / kChainStatements;

// Bytes in the local socket are not at the peer: only what its TCP acknowledged counts.
TEST_F(SendCommandTest, CountsOnlyTheLinesThePeerAcknowledged) {
    constexpr int kRungs = 250;
    const std::string file = LadderFile(ContactChainRungs(kRungs));
    const std::string listing = ContactChainListing(kRungs);
    TestPeer peer(PeerKind::NeverRead);
    const VornletcRun run = RunSend(folder, {file, "--port", peer.PortText()});
    // Read after the process has ended, so the number no longer grows while it is compared.
    const size_t acknowledged = peer.UnreadBytes();
    // If the peer's buffer held the whole listing, the sender would have nothing left to wait for
    // and the test would show nothing.
    ASSERT_LT(acknowledged, listing.size());
    const std::string taken = listing.substr(0, acknowledged);
    // A line counts only when its line feed arrived: of 20 bytes, 13 are the LD line and 7 the
    // start of an AND line, which makes one line.
    const auto lines = std::count(taken.begin(), taken.end(), '\n');
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vornletc: " + std::to_string(lines) + " of " +
                           std::to_string(kRungs * kChainStatements + 1) + " lines sent to " +
                           peer.Destination() + ": The peer took no data for 5 seconds\n");
}

class SendCommandPeerTest : public SendCommandTest,
                            public ::testing::WithParamInterface<PeerKind> {};

TEST_P(SendCommandPeerTest, FailsWithTheReason) {
    // A peer that accepts the connection must get more than the buffers hold, or the send could
    // end before the peer's behaviour shows. For the others one rung is enough.
    const int rungs = test::LetsConnect(GetParam()) ? kHugeSheet : 1;
    const std::string file = LadderFile(ContactChainRungs(rungs));
    TestPeer peer(GetParam());
    const VornletcRun run = RunSend(folder, {file, "--port", peer.PortText()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string prefix = "vornletc: ";
    // Checked before the text is cut: on an empty message the position passed to substr would lie
    // beyond its end and throw.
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
