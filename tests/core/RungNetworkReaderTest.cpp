// One RungNetworkReader reads every rung of a compile, writing each network over the one
// before: whatever a rung leaves in its buffers (a tree, a fault, longer lists, a failed read)
// must not show in the next.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SheetBuilder.h"
#include "core/base/Errors.h"
#include "core/compiler/RungNetwork.h"

namespace vornlet {
namespace {

using testing::BuildRows;

std::string Place(int row, int col) {
    return std::to_string(row) + "," + std::to_string(col);
}

std::string Describe(const std::optional<RungFault>& fault) {
    return fault ? fault->reason + " @" + Place(fault->row, fault->col) : "none";
}

void Describe(const NetSeries& series, std::string& text) {
    for (const NetItem& item : series) {
        text += "(" + std::to_string(static_cast<int>(item.type)) + " " +
                std::to_string(KindValue(item.kind)) + " '" + item.operands + "' " +
                Place(item.row, item.col);
        for (const NetSeries& branch : item.branches) {
            text += " [";
            Describe(branch, text);
            text += "]";
        }
        text += ")";
    }
}

void Describe(const ForkNode& fork, std::string& text) {
    text += "{";
    Describe(fork.path, text);
    text += " outputs";
    for (const int o : fork.outputs)
        text += " " + std::to_string(o);
    for (const ForkNode& child : fork.children)
        Describe(child, text);
    text += "}";
}

// Every field of the network, in one text.
std::string Describe(const RungNetwork& net) {
    std::string text = "first " + std::to_string(net.firstRow) + ", " +
                       std::to_string(net.nodeCount) + " nodes at";
    for (const int c : net.nodeColumn)
        text += " " + std::to_string(c);
    for (const NetEdge& e : net.edges) {
        text += "\nedge " + std::to_string(e.from) + ">" + std::to_string(e.to) + " " +
                std::to_string(KindValue(e.kind)) + " '" + e.operands + "' " + Place(e.row, e.col);
    }
    for (const NetOutput& out : net.outputs)
        text += "\noutput '" + out.line + "' " + Place(out.row, out.col) + " node " +
                std::to_string(out.node);
    for (const NetLink& link : net.links)
        text += "\nlink " + Place(link.row, link.col) + " node " + std::to_string(link.node);
    text += "\ntree ";
    if (net.tree)
        Describe(*net.tree, text);
    else
        text += "none";
    text += "\nevery cell used " + std::to_string(net.everyCellUsed) + ", unused contacts " +
            std::to_string(net.unusedContacts) + "\nfault " + Describe(net.fault) + "\nbackflow " +
            Describe(net.backflow);
    return text;
}

std::string DescribeRead(RungNetworkReader& reader, const std::vector<std::string>& rows) {
    try {
        return Describe(reader.Read(rows, 7));
    } catch (const VornletError& e) {
        return std::string("refused: ") + e.what();
    }
}

std::string DescribeAlone(const std::vector<std::string>& rows) {
    RungNetworkReader reader;
    return DescribeRead(reader, rows);
}

// Rungs of one to four lines of random cells: lines, INVs, contacts, compares, outputs,
// links, now and then a damaged kind or a short line.
std::vector<std::string> RandomRung(std::mt19937& rng) {
    static const std::vector<std::string> kinds = {"0", "0",  "1",  "1", "1", "2",  "4", "5",
                                                   "6", "10", "13", "8", "9", "16", "17"};
    static const std::vector<std::string> operands = {"X000", "Y001", "D000", "K5", "0", ""};
    const auto pick = [&rng](const std::vector<std::string>& from) {
        return from[rng() % from.size()];
    };
    std::vector<std::string> rows(1 + rng() % 4);
    for (std::string& row : rows) {
        const int cells = rng() % 40 == 0 ? static_cast<int>(rng() % 12) : 12;
        for (int c = 0; c < cells; ++c) {
            std::string kind = c == 11 && rng() % 2 == 0 ? "8" : pick(kinds);
            if (rng() % 200 == 0)
                kind = "x";
            const std::string link = rng() % 4 == 0 ? "3" : "0";
            row += (c > 0 ? ";" : "") + kind + "@" + link + "&0@" + pick(operands) + "&" +
                   pick(operands) + "&" + pick(operands) + "&" + pick(operands) + "@0";
        }
    }
    return rows;
}

TEST(RungNetworkReaderTest, ReusedReaderReadsEachRungAsAFreshOneDoes) {
    std::mt19937 rng(20261224);
    RungNetworkReader reader;
    int refused = 0;
    int trees = 0;
    for (int k = 0; k < 3000; ++k) {
        const std::vector<std::string> rows = RandomRung(rng);
        const std::string alone = DescribeAlone(rows);
        ASSERT_EQ(DescribeRead(reader, rows), alone) << "rung " << k;
        refused += alone.starts_with("refused") ? 1 : 0;
        trees += alone.find("\ntree {") != std::string::npos ? 1 : 0;
    }
    // The random rungs reach every case: refused reads, trees, and networks without one.
    EXPECT_EQ(refused, 569);
    EXPECT_EQ(trees, 2392);
}

TEST(RungNetworkReaderTest, TreeAfterFaultsAndRefusalsIsTheRungsOwn) {
    const std::vector<std::string> tree = BuildRows({"X000 X001 INV ~~ (Y000)", "X002| =D000,K5|"});
    const std::vector<std::vector<std::string>> before = {
        BuildRows({"X000 X001 X002 X003 ~~ (Y000)", "X004| X005| X006| X007|"}),
        BuildRows({"X000 . X001 ~~ (Y000)"}),
        {"x@0&0@X000&0&0&0@0"},
        BuildRows({"X000"}),
    };
    const std::string alone = DescribeAlone(tree);
    RungNetworkReader reader;
    for (const auto& rows : before) {
        DescribeRead(reader, rows);
        EXPECT_EQ(DescribeRead(reader, tree), alone);
    }
    // Two parallels and an INV; lines and the INV carry no operands.
    const size_t treeAt = alone.find("\ntree ");
    ASSERT_NE(treeAt, std::string::npos);
    EXPECT_EQ(alone.substr(treeAt),
              "\ntree { outputs{(2 0 '' 0,0 [(0 4 'X000' 0,0)] [(0 4 'X002' 1,0)])"
              "(2 0 '' 0,1 [(0 4 'X001' 0,1)] [(0 10 'D000 K5' 1,1)])(1 2 '' 0,2) outputs 0}}\n"
              "every cell used 1, unused contacts 0\nfault none\nbackflow none");
    EXPECT_NE(alone.find("\nedge 2>3 2 '' 0,2\nedge 3>4 1 '' 0,3\n"), std::string::npos);
}

// A cell's text; a line of cells ending in a coil on Y000 in the last column, the gap filled
// with lines, or a line of cells and empty ones.
std::string CellText(const std::string& kind, const std::string& operands = "0&0&0&0",
                     bool link = false) {
    return kind + "@" + (link ? "3" : "0") + "&0@" + operands + "@0";
}
std::string LineOf(std::vector<std::string> cells, bool coil) {
    while (cells.size() < 11)
        cells.push_back(CellText(coil ? "1" : "0"));
    cells.push_back(coil ? CellText("8", "Y000&0&0&0") : CellText("0"));
    std::string row;
    for (size_t c = 0; c < cells.size(); ++c)
        row += (c > 0 ? ";" : "") + cells[c];
    return row;
}
std::string ContactX(int n, bool link = false) {
    return CellText("4", "X00" + std::to_string(n) + "&0&0&0", link);
}

// The reduction works only where the step before changed something: these rungs need groups
// that show only after series steps, groups nested in a branch and lines side by side, and
// their trees are the ones the reduction of every node in every pass gives.
TEST(RungNetworkReaderTest, TreesThatTakeSeveralRoundsOfReduction) {
    const struct {
        std::vector<std::string> rows;
        std::string tree;
    } cases[] = {
        {{LineOf({ContactX(0), ContactX(1)}, true), LineOf({ContactX(2), ContactX(3, true)}, false),
          LineOf({ContactX(4, true)}, false)},
         "{ outputs{(2 0 '' 0,0 [(0 4 'X000' 0,0)(0 4 'X001' 0,1)] [(2 0 '' 1,0 [(0 4 'X002' "
         "1,0)] [(0 4 'X004' 2,0)])(0 4 'X003' 1,1)]) outputs 0}}"},
        {{LineOf({CellText("1"), CellText("1")}, true),
          LineOf({CellText("1"), CellText("1", "0&0&0&0", true)}, false),
          LineOf({ContactX(5), CellText("1", "0&0&0&0", true)}, false)},
         "{ outputs{(2 0 '' 0,0 [] [] [(0 4 'X005' 2,0)]) outputs 0}}"},
        // Compare operands joined with the empty ones left out.
        {{LineOf({CellText("10", "&K5&0&0"), CellText("11", "D000&&0&0"),
                  CellText("12", "D000&K5&0&0"), CellText("13", "&&0&0")},
                 true)},
         "{ outputs{(0 10 'K5' 0,0)(0 11 'D000' 0,1)(0 12 'D000 K5' 0,2)(0 13 '' 0,3) outputs "
         "0}}"},
    };
    RungNetworkReader reader;
    for (const auto& c : cases) {
        const std::string read = DescribeRead(reader, c.rows);
        EXPECT_EQ(read.substr(read.find("\ntree ")),
                  "\ntree " + c.tree +
                      "\nevery cell used 1, unused contacts 0\nfault none\nbackflow none")
            << read;
    }
}

}  // namespace
}  // namespace vornlet
