// An expression of series and parallel groups is drawn first and then laid out: a group's
// branches stand one below the other, each padded to the group's width with lines on its own
// line, and joined by links at the group's right edge (and left edge, away from the rail).
// At a group's last column each line is thus empty or the group's output, so the links of
// neighbouring groups never join what should stay apart. The INV sheets draw from the same
// layout with other leaves and outputs.
#include "SeriesParallelSheets.h"

#include <algorithm>
#include <memory>

namespace vornlet::testing {

namespace {

// One cell of the drawing, with the kind numbers of SheetBuilder: 0 empty, 1 line, 2 INV, 4 to 7
// contacts, 10 to 15 compares, 8, 9 and 16 outputs. The link joins the cell's right edge to the
// line above.
struct Cell {
    int kind = 0;
    bool link = false;
    std::vector<std::string> op;
};

using Grid = std::vector<std::vector<Cell>>;

// A tree of groups. A Leaf uses only its cell, a group only its items.
struct Expr {
    enum class Type { Leaf, Series, Parallel };
    Type type = Type::Leaf;
    Cell leaf;
    std::vector<Expr> items;

    // Series items add up and parallel branches share the widest one's columns: a contact followed
    // by a group with branches 1 and 2 wide takes 1 + 2 = 3 columns.
    int Width() const {
        int w = 0;
        for (const Expr& e : items)
            w = type == Type::Series ? w + e.Width() : std::max(w, e.Width());
        return type == Type::Leaf ? 1 : w;
    }
    // The mirror of Width: here the branches add up and a series group is as high as its highest
    // item.
    int Height() const {
        int h = 0;
        for (const Expr& e : items)
            h = type == Type::Parallel ? h + e.Height() : std::max(h, e.Height());
        return type == Type::Leaf ? 1 : h;
    }
};

// Both ends are included. Each call draws from the generator, so adding or moving one changes all
// sheets that follow from the same seed.
int Pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A letter that is repeated in the set is drawn more often: "XXXMY" gives X three times in five.
std::string Device(std::mt19937& random, const char* letters) {
    const std::string set = letters;
    std::string name(1,
                     set[static_cast<size_t>(Pick(random, 0, static_cast<int>(set.size()) - 1))]);
    return name + "00" + std::to_string(Pick(random, 0, 7));
}

// What a sheet is drawn from: the devices contacts read, whether series groups hold INVs, and
// whether every output is a coil of its own Y device (numbered from nextCoil on).
struct Mix {
    const char* contactDevices = "XXXMY";
    bool inverters = false;
    bool plainCoils = false;
    int nextCoil = 0;
};

// Repeats in the table are weights: 4 comes up three times in 13. The range drawn must match the
// table's length.
Cell RandomContact(std::mt19937& random, const Mix& mix) {
    static const int kinds[] = {4, 4, 4, 5, 5, 6, 7, 10, 11, 12, 13, 14, 15};
    Cell cell;
    cell.kind = kinds[Pick(random, 0, 12)];
    // Kinds from 10 on compare a register with a constant and need two operands; the contacts take
    // one device.
    if (cell.kind >= 10)
        cell.op = {Device(random, "D"), "K" + std::to_string(Pick(random, 0, 9))};
    else
        cell.op = {Device(random, mix.contactDevices)};
    return cell;
}

// Changes the mix: each plain coil takes the next number, so no two outputs of a sheet write the
// same device.
Cell RandomOutput(std::mt19937& random, Mix& mix) {
    if (mix.plainCoils)
        return {8, false, {"Y00" + std::to_string(mix.nextCoil++)}};
    Cell cell;
    // The draws 5 and 6 have no case of their own and give a plain coil.
    switch (Pick(random, 0, 6)) {
        case 0:
            return {8, false, {Device(random, "T"), "K" + std::to_string(Pick(random, 1, 99))}};
        case 1:
            return {8, false, {Device(random, "C"), "K" + std::to_string(Pick(random, 1, 99))}};
        case 2: {
            static const char* mnemonics[] = {"SET", "RST", "PLS", "PLF", "INC"};
            // INC counts a register, while the four others act on a bit device.
            const std::string m = mnemonics[Pick(random, 0, 4)];
            return {9, false, {m, m == "INC" ? Device(random, "D") : Device(random, "YM")}};
        }
        case 3:
            return {16, false, {"MOV", Device(random, "D"), Device(random, "D"), "0"}};
        case 4:
            return {
                16, false, {"ADD", Device(random, "D"), Device(random, "D"), Device(random, "D")}};
        default:
            return {8, false, {Device(random, "YM")}};
    }
}

// An expression at most width wide and height high.
Expr RandomExpr(std::mt19937& random, int width, int height, int depth, const Mix& mix) {
    // 0 is a leaf, 1 a series group, 2 a parallel group. Groups end at depth 2, so the recursion
    // is bounded, and a single column holds only a leaf.
    const int choice = depth > 2 || width < 2 ? 0 : Pick(random, 0, 2);
    if (choice == 0 || (choice == 2 && height < 2))
        return {Expr::Type::Leaf, RandomContact(random, mix), {}};
    Expr group{choice == 1 ? Expr::Type::Series : Expr::Type::Parallel, {}, {}};
    // The cells still free in the direction in which the group grows: columns for series, lines
    // for parallel.
    int room = choice == 1 ? width : height;
    const int count = Pick(random, 2, 3);
    for (int i = 0; i < count && room > 0; ++i) {
        // Each item leaves at least one cell to each item still to come: with 11 columns and three
        // items the first may take 11 - 2 = 9. What it does not use stays in room for the next.
        Expr item =
            choice == 1
                ? RandomExpr(random, std::max(1, room - (count - i - 1)), height, depth + 1, mix)
                : RandomExpr(random, width, std::max(1, room - (count - i - 1)), depth + 1, mix);
        room -= choice == 1 ? item.Width() : item.Height();
        group.items.push_back(std::move(item));
        // An INV always follows an item, so it never opens a group. It uses up a column, which can
        // end the loop before count items are drawn.
        if (choice == 1 && mix.inverters && room > 0 && Pick(random, 0, 1) == 0) {
            group.items.push_back({Expr::Type::Leaf, {2, false, {}}, {}});
            --room;
        }
    }
    if (group.items.size() == 1)
        return std::move(group.items[0]);
    return group;
}

// Draws the expression with its top left corner at r0, c0. The grid must already be large enough,
// as nothing is checked here.
void Place(const Expr& e, Grid& grid, int r0, int c0) {
    if (e.type == Expr::Type::Leaf) {
        // Links belong to the groups, not to the leaf, so one already set on this cell must
        // outlast the copy.
        const bool link = grid[static_cast<size_t>(r0)][static_cast<size_t>(c0)].link;
        grid[static_cast<size_t>(r0)][static_cast<size_t>(c0)] = e.leaf;
        grid[static_cast<size_t>(r0)][static_cast<size_t>(c0)].link = link;
        return;
    }
    // All items start on the same line, each in the column after the one before it.
    if (e.type == Expr::Type::Series) {
        int c = c0;
        for (const Expr& item : e.items) {
            Place(item, grid, r0, c);
            c += item.Width();
        }
        return;
    }
    const int w = e.Width();
    int r = r0;
    for (size_t i = 0; i < e.items.size(); ++i) {
        const Expr& branch = e.items[i];
        // Only the branch's first line is padded to the group's width; its lower lines end at its
        // own inner links.
        Place(branch, grid, r, c0);
        for (int c = c0 + branch.Width(); c < c0 + w; ++c)
            grid[static_cast<size_t>(r)][static_cast<size_t>(c)].kind = 1;
        if (i > 0) {
            // A link reaches just one line up, so every line down to this branch needs one. Below
            // a first branch of two lines, the second starts at r0 + 2 and gets links at r0 + 1
            // and r0 + 2.
            for (int rr = r0 + 1; rr <= r; ++rr) {
                grid[static_cast<size_t>(rr)][static_cast<size_t>(c0 + w - 1)].link = true;
                // In column 0 the rail itself joins the branches on the left.
                if (c0 > 0)
                    grid[static_cast<size_t>(rr)][static_cast<size_t>(c0 - 1)].link = true;
            }
        }
        r += branch.Height();
    }
}

// A linked contact X003 becomes "4@3&0@X003&0&0&0@0": absent operands are written as 0.
std::string CellText(const Cell& cell) {
    std::string text = std::to_string(cell.kind) + (cell.link ? "@3&0@" : "@0&0@");
    for (size_t k = 0; k < 4; ++k)
        text += (k > 0 ? "&" : "") + (k < cell.op.size() ? cell.op[k] : std::string("0"));
    return text + "@0";
}

std::string RowText(const std::vector<Cell>& line) {
    std::string row;
    for (size_t c = 0; c < line.size(); ++c)
        row += (c > 0 ? ";" : "") + CellText(line[c]);
    return row;
}

std::vector<std::string> RandomSheet(std::mt19937& random, int maxRungs, Mix& mix) {
    std::vector<std::string> rows;
    const int rungs = Pick(random, 1, maxRungs);
    for (int k = 0; k < rungs; ++k) {
        if (k > 0)
            rows.push_back(RowText(std::vector<Cell>(12)));
        // Eleven columns at most, as the twelfth is kept for the output.
        const Expr e = RandomExpr(random, 11, 4, 0, mix);
        const int w = e.Width();
        const bool second = Pick(random, 0, 2) == 0;
        // A second output gets a line of its own below the whole expression.
        Grid grid(static_cast<size_t>(e.Height() + (second ? 1 : 0)), std::vector<Cell>(12));
        Place(e, grid, 0, 0);
        for (int c = w; c < 11; ++c)
            grid[0][static_cast<size_t>(c)].kind = 1;
        grid[0][11] = RandomOutput(random, mix);
        if (second) {
            auto& line = grid.back();
            // Takes the link from the expression's right edge down to the last line, where the
            // second output branches off in column w.
            for (size_t r = 1; r < grid.size(); ++r)
                grid[r][static_cast<size_t>(w - 1)].link = true;
            for (int c = w; c < 11; ++c)
                line[static_cast<size_t>(c)].kind = 1;
            // With w at 11 there is no column left between the branch and its output.
            if (w < 11 && Pick(random, 0, 1) == 0)
                line[static_cast<size_t>(w)] = RandomContact(random, mix);
            line[11] = RandomOutput(random, mix);
        }
        for (const auto& line : grid)
            rows.push_back(RowText(line));
    }
    return rows;
}

}  // namespace

std::vector<std::string> RandomSeriesParallelSheet(std::mt19937& random, int maxRungs) {
    Mix mix;
    return RandomSheet(random, maxRungs, mix);
}

// The mix is new for each sheet, so the coils start at Y000 again.
std::vector<std::string> RandomInverterSheet(std::mt19937& random, int maxRungs) {
    Mix mix{"X", true, true, 0};
    return RandomSheet(random, maxRungs, mix);
}

}  // namespace vornlet::testing
