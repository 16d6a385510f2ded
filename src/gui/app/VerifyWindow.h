// The verify window (Program > Verify...): the invariants kept beside the program, one a row,
// added, edited and removed here; Run proves each on the compiled diagram and shows whether it
// holds, fails (after how many scans, at which scan time) or is unknown (and why); Play runs a
// failing one's input script in live mode up to the scan that breaks it.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/compiler/Listing.h"
#include "core/plc/PlcRuntime.h"
#include "core/proof/Verification.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace vornlet {

struct VerifyHooks {
    // The program's invariants, owned by the main window; changed() follows every edit.
    std::vector<std::string>& invariants;
    std::function<void()> changed;
    // Why the invariant file of the program could not be read; empty when it could.
    std::function<QString()> problem;
    // The compile button's command: throws, after showing why, when the diagram is refused.
    std::function<Listing()> compile;
    // Simulates the counterexample's scans; the image after them, or none when live mode
    // did not start.
    std::function<std::optional<DeviceImage>(const proof::Counterexample&)> play;
};

class VerifyWindow : public QWidget {
    Q_OBJECT

public:
    VerifyWindow(VerifyHooks hooks, QWidget* parent);

    // Shows the invariants anew, without results (another program was opened).
    void Rebuild();
    // The results go when the diagram they were proved on changes.
    void ForgetResults() { Clear(); }
    void Add();
    void RemoveCurrent();
    void Run();
    // Plays the counterexample of the current row, when it fails.
    void PlayCurrent();
    void SetBudget(const proof::ProofBudget& budget) { budget_ = budget; }

    QTableWidget* Table() const { return table_; }
    QPushButton* PlayButton() const { return play_; }
    // The invariant's devices and their values after a Play; why the file could not be read.
    QLabel* Violation() const { return violation_; }

    static constexpr int kInvariantColumn = 0;
    static constexpr int kResultColumn = 1;

private:
    struct Outcome {
        std::optional<proof::Invariant> invariant;  // none: it did not parse
        proof::VerifyResult result;
    };

    void Edited(QTableWidgetItem* item);
    void ShowResult(int row, const QString& text);
    void FollowCurrent();
    void Clear();

    VerifyHooks hooks_;
    proof::ProofBudget budget_;
    QTableWidget* table_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* run_;
    QPushButton* play_;
    QLabel* violation_;
    std::vector<std::optional<Outcome>> outcomes_;  // by row, once run
    bool filling_ = false;
};

}  // namespace vornlet
