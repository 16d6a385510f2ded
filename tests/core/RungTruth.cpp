// Truth tables, a statement-list interpreter and a power-flow reader, written apart from
// the compiler so that they can judge it.
#include "RungTruth.h"

#include <set>
#include <sstream>

namespace vornlet::testing {

// One bit is held for each assignment of the conditions, packed 64 to a word. Up to six conditions
// fit in one word; 8 conditions need 2^(8-6) = 4 words for their 256 assignments.
TruthTable::TruthTable(int vars, bool value)
    : vars_(vars), words_(vars <= 6 ? 1 : (size_t{1} << (vars - 6)), value ? ~uint64_t{0} : 0) {
    // A true table starts as all ones, so bits past the last assignment must be cleared before
    // operator== compares whole words.
    Mask();
}

// Bit a is set where assignment a has bit index set. With 2 conditions and index 1, assignments 2
// and 3 qualify, which gives binary 1100.
TruthTable TruthTable::Var(int vars, int index) {
    TruthTable t(vars, false);
    for (size_t a = 0; a < (size_t{1} << vars); ++a) {
        if ((a >> index) & 1)
            t.words_[a / 64] |= uint64_t{1} << (a % 64);
    }
    return t;
}

void TruthTable::Mask() {
    // Three conditions use 2^3 = 8 bits, so the mask is (1 << 8) - 1 = 255. From six conditions on
    // every word is full, and a shift by 64 would be undefined.
    if (vars_ < 6)
        words_[0] &= (uint64_t{1} << (size_t{1} << vars_)) - 1;
}

// Both tables must have the same number of conditions, as the loop indexes the other's words by
// this table's size. Masked inputs give a masked result, so no Mask() is needed here or in
// operator|.
TruthTable TruthTable::operator&(const TruthTable& o) const {
    TruthTable t = *this;
    for (size_t i = 0; i < words_.size(); ++i)
        t.words_[i] &= o.words_[i];
    return t;
}

TruthTable TruthTable::operator|(const TruthTable& o) const {
    TruthTable t = *this;
    for (size_t i = 0; i < words_.size(); ++i)
        t.words_[i] |= o.words_[i];
    return t;
}

TruthTable TruthTable::operator!() const {
    TruthTable t = *this;
    // The complement also turns on the unused high bits, so Mask() has to follow or equal
    // functions would compare unequal.
    for (auto& w : t.words_)
        w = ~w;
    t.Mask();
    return t;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TruthTable Conditions::Of(const std::string& key) {
    // The size before insertion is the next free index, and a key seen earlier keeps the index it
    // has. The first key thus gets 0, the second 1.
    const auto [it, added] = index_.emplace(key, static_cast<int>(index_.size()));
    // A key beyond the declared number of conditions stays in the index but reads as constantly
    // false.
    if (it->second >= vars_)
        return False();
    return TruthTable::Var(vars_, it->second);
}

namespace {

// Empty fields are kept and the last item is added even without a delimiter, so the result has at
// least one item. "a;;b" gives three items.
std::vector<std::string> Split(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    std::string item;
    for (const char ch : text) {
        if (ch == delimiter) {
            items.push_back(item);
            item.clear();
        } else {
            item += ch;
        }
    }
    items.push_back(item);
    return items;
}

// Mnemonic suffix after LD, AND or OR: which condition and whether it is negated.
bool SuffixCondition(const std::string& suffix, const std::string& operands, Conditions& conditions,
                     TruthTable& value) {
    // A plain and a negated contact share the key "device X0", so they become one variable and its
    // complement. An edge on the same device, "P X0", is a separate variable.
    if (suffix.empty() || suffix == "I") {
        value = conditions.Of("device " + operands);
        if (suffix == "I")
            value = !value;
        return true;
    }
    static const std::set<std::string> known = {"P", "F", "=", ">", "<", "<>", "<=", ">="};
    // An unknown suffix leaves value untouched; RunListing then goes on to its later branches and
    // may take the line as an output.
    if (!known.count(suffix))
        return false;
    value = conditions.Of(suffix + " " + operands);
    return true;
}

// A cell as GridPower reads it. The link joins the cell's right edge to the right edge of the cell
// above.
struct Cell {
    int kind = 0;
    bool link = false;
    std::vector<std::string> op;
};

std::vector<std::vector<Cell>> ReadCells(const std::vector<std::string>& rows) {
    std::vector<std::vector<Cell>> cells;
    for (const auto& row : rows) {
        std::vector<Cell> line;
        for (const auto& text : Split(row, ';')) {
            const auto fields = Split(text, '@');
            Cell cell;
            // "5@3&0@X001&0&0&0@0" gives kind 5, a link and X001 as first operand. A missing field
            // or a kind that is not a number throws.
            cell.kind = std::stoi(fields.at(0));
            cell.link = Split(fields.at(1), '&').at(0) == "3";
            cell.op = Split(fields.at(2), '&');
            line.push_back(cell);
        }
        cells.push_back(line);
    }
    return cells;
}

// Keys must match those SuffixCondition builds: kind 10 with D0 and K1 gives "= D0 K1", as "LD= D0
// K1" does. Kinds 4 and 5 share a key, and GridPower applies the negation. Call it for contacts
// only, since suffix.at throws for other kinds.
std::string CellKey(const Cell& cell) {
    static const std::map<int, std::string> suffix = {
        {6, "P"}, {7, "F"}, {10, "="}, {11, ">"}, {12, "<"}, {13, "<>"}, {14, "<="}, {15, ">="}};
    if (cell.kind == 4 || cell.kind == 5)
        return "device " + cell.op[0];
    if (cell.kind >= 10)
        return suffix.at(cell.kind) + " " + cell.op[0] + " " + cell.op[1];
    return suffix.at(cell.kind) + " " + cell.op[0];
}

bool IsContact(int kind) {
    return (kind >= 4 && kind <= 7) || (kind >= 10 && kind <= 15);
}

std::string OutputText(const Cell& cell) {
    // A second operand of "0" means none: Y000 gives "OUT Y000", while T000 with K10 gives "OUT
    // T000 K10".
    if (cell.kind == 8)
        return "OUT " + cell.op[0] + (cell.op[1] == "0" ? "" : " " + cell.op[1]);
    return cell.op[0] + " " + cell.op[1];
}

}  // namespace

bool RunListing(const std::vector<std::string>& lines, Conditions& conditions,
                OutputValues& outputs) {
    // The last entry of blocks is the current result. LD pushes a new one, contacts change it in
    // place, and outputs read it without removing it.
    std::vector<TruthTable> blocks;
    std::vector<TruthTable> saved;
    for (const auto& line : lines) {
        const auto words = Words(line);
        const std::string& m = words.at(0);
        std::string operands;
        for (size_t i = 1; i < words.size(); ++i)
            operands += (i > 1 ? " " : "") + words[i];
        TruthTable value;
        if (m == "ANB" || m == "ORB") {
            if (blocks.size() < 2)
                return false;
            // The copy is taken first because pop_back destroys the element.
            const TruthTable b = blocks.back();
            blocks.pop_back();
            blocks.back() = m == "ANB" ? blocks.back() & b : blocks.back() | b;
        } else if (m == "MPS") {
            // A twelfth nested MPS fails the run, as saved may hold 11 entries.
            if (blocks.empty() || saved.size() == 11)
                return false;
            saved.push_back(blocks.back());
        } else if (m == "MRD" || m == "MPP") {
            if (saved.empty() || blocks.empty())
                return false;
            // The saved result replaces the current one instead of being pushed, so whatever was
            // combined since the save is dropped for the next branch.
            blocks.back() = saved.back();
            if (m == "MPP")
                saved.pop_back();
        } else if (m == "INV") {
            if (blocks.empty())
                return false;
            blocks.back() = !blocks.back();
        } else if (m.rfind("LD", 0) == 0 &&
                   SuffixCondition(m.substr(2), operands, conditions, value)) {
            blocks.push_back(value);
        } else if ((m == "ANI" && SuffixCondition("I", operands, conditions, value)) ||
                   (m.rfind("AND", 0) == 0 && m != "ANDI" &&
                    SuffixCondition(m.substr(3), operands, conditions, value))) {
            if (blocks.empty())
                return false;
            blocks.back() = blocks.back() & value;
        } else if (m.rfind("OR", 0) == 0 &&
                   SuffixCondition(m.substr(2), operands, conditions, value)) {
            if (blocks.empty())
                return false;
            blocks.back() = blocks.back() | value;
        } else {
            if (blocks.empty())
                return false;
            // Any other mnemonic is recorded with the current result, which stays, so outputs in a
            // row get the same condition.
            outputs.emplace_back(m + (operands.empty() ? "" : " " + operands), blocks.back());
        }
    }
    // Each MPS must have been closed by an MPP; leftover blocks do not fail the run.
    return saved.empty();
}

OutputValues GridPower(const std::vector<std::string>& rows, Conditions& conditions,
                       bool bothWays) {
    const auto cells = ReadCells(rows);
    const size_t h = cells.size();
    // The first row sets the width, so the other rows must be at least as wide. An empty list of
    // rows throws here.
    const size_t w = cells.at(0).size();
    // power[r][c]: the junction at the right edge of cell (r, c).
    std::vector<std::vector<TruthTable>> power(h, std::vector<TruthTable>(w, conditions.False()));
    const TruthTable rail = conditions.True();
    bool changed = true;
    // Passes repeat until nothing changes. Power found in a lower row can enter the row above
    // through a link after that row was read, and only the next pass carries it on to the right.
    // Bits are only ever added, so the loop ends.
    while (changed) {
        changed = false;
        const auto raise = [&changed](TruthTable& at, const TruthTable& by) {
            const TruthTable next = at | by;
            if (!(next == at)) {
                at = next;
                changed = true;
            }
        };
        for (size_t r = 0; r < h; ++r) {
            for (size_t c = 0; c < w; ++c) {
                const Cell& cell = cells[r][c];
                const bool conducts = cell.kind == 1 || IsContact(cell.kind);
                if (conducts) {
                    const TruthTable pass = cell.kind == 1   ? rail
                                            : cell.kind == 5 ? !conditions.Of(CellKey(cell))
                                                             : conditions.Of(CellKey(cell));
                    const TruthTable left = c == 0 ? rail : power[r][c - 1];
                    raise(power[r][c], left & pass);
                    // Column 0 is left out because its left side is the rail, which is true
                    // already.
                    if (bothWays && c > 0)
                        raise(power[r][c - 1], power[r][c] & pass);
                }
                if (cell.link && r > 0) {
                    raise(power[r][c], power[r - 1][c]);
                    raise(power[r - 1][c], power[r][c]);
                }
            }
        }
    }
    OutputValues outputs;
    // Outputs are read only once power has settled, each from the junction at its left edge.
    for (size_t r = 0; r < h; ++r) {
        for (size_t c = 0; c < w; ++c) {
            const Cell& cell = cells[r][c];
            if (cell.kind == 8 || cell.kind == 9) {
                outputs.emplace_back(OutputText(cell), c == 0 ? rail : power[r][c - 1]);
            }
        }
    }
    return outputs;
}

// X0 and /X0 count once, while a rising edge on X0 counts as a second condition.
int CountConditions(const std::vector<std::string>& rows) {
    std::set<std::string> keys;
    for (const auto& line : ReadCells(rows)) {
        for (const auto& cell : line) {
            if (IsContact(cell.kind))
                keys.insert(CellKey(cell));
        }
    }
    return static_cast<int>(keys.size());
}

}  // namespace vornlet::testing
