// Brute-force truth tables for the soundness tests: every assignment of a rung's conditions
// at once, one bit per assignment. The readers here share no code with the compiler: a
// statement-list interpreter, and a power-flow reading of the drawn cells.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vornlet::testing {

class TruthTable {
public:
    TruthTable() = default;
    TruthTable(int vars, bool value);
    static TruthTable Var(int vars, int index);

    TruthTable operator&(const TruthTable& o) const;
    TruthTable operator|(const TruthTable& o) const;
    TruthTable operator!() const;
    bool operator==(const TruthTable& o) const { return words_ == o.words_; }
    // The value for one assignment: bit i is condition i.
    bool At(uint64_t assignment) const {
        return (words_[assignment / 64] >> (assignment % 64)) & 1;
    }

private:
    int vars_ = 0;
    std::vector<uint64_t> words_;
    void Mask();
};

// Condition keys of contacts, shared by the interpreter and the cell reader below, so that
// one device gets one variable. At most 14 conditions per rung.
class Conditions {
public:
    explicit Conditions(int vars) : vars_(vars) {}
    TruthTable Of(const std::string& key);
    TruthTable True() const { return TruthTable(vars_, true); }
    TruthTable False() const { return TruthTable(vars_, false); }
    int Vars() const { return vars_; }
    // Each key named so far, with its condition's index.
    const std::map<std::string, int>& Index() const { return index_; }

private:
    int vars_;
    std::map<std::string, int> index_;
};

using OutputValues = std::vector<std::pair<std::string, TruthTable>>;

// Runs a listing; false where it uses a result that is not there.
bool RunListing(const std::vector<std::string>& lines, Conditions& conditions,
                OutputValues& outputs);

// Reads the drawn rows as power flow (no INV): rightwards through conducting cells only, or
// through them both ways. Outputs in line order, then column order.
OutputValues GridPower(const std::vector<std::string>& rows, Conditions& conditions, bool bothWays);

// The number of distinct conditions the rows' contacts name.
int CountConditions(const std::vector<std::string>& rows);

}  // namespace vornlet::testing
