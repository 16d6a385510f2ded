// The main window's invariants: opened and saved beside the ladder file, edited and proved in
// the verify window (Program > Verify...), their counterexamples played in live mode.

#include "core/proof/InvariantFile.h"
#include "gui/app/MainWindow.h"
#include "gui/app/VerifyWindow.h"

namespace vornlet {

void TForm1::ShowVerify() {
    if (verifyWindow_ == nullptr) {
        VerifyHooks hooks{invariants_, [this] { InvariantsChanged(); },
                          [this] { return invariantsProblem_; }, [this] { return Compile(); },
                          [this](const proof::Counterexample& counterexample) {
                              return player_ ? player_(counterexample)
                                             : std::optional<DeviceImage>{};
                          }};
        verifyWindow_ = new VerifyWindow(std::move(hooks), this);
        // A counterexample of another diagram would play into nothing.
        connect(undoStack_, &UndoHistory::indexChanged, verifyWindow_,
                [this] { verifyWindow_->ForgetResults(); });
    }
    verifyWindow_->show();
    verifyWindow_->raise();
    verifyWindow_->activateWindow();
}

void TForm1::OpenInvariants(const std::string& ladderFile) {
    invariants_.clear();
    invariantsProblem_.clear();
    if (!ladderFile.empty()) {
        try {
            invariants_ = proof::ReadInvariantFile(proof::InvariantFileName(ladderFile));
        } catch (const VornletError& error) {
            invariantsProblem_ = QString::fromLatin1(error.what()) +
                                 QStringLiteral(
                                     "; the file stays as it is until the invariants "
                                     "are changed");
        }
    }
    if (verifyWindow_ != nullptr)
        verifyWindow_->Rebuild();
}

void TForm1::SaveInvariants(const std::string& ladderFile) {
    if (invariantsProblem_.isEmpty())
        proof::WriteInvariantFile(proof::InvariantFileName(ladderFile), invariants_);
}

// A program with a file keeps its invariants there from the edit on; an untitled one's go
// there with its first save.
void TForm1::InvariantsChanged() {
    invariantsProblem_.clear();
    if (!currentFile_.empty())
        SaveInvariants(currentFile_);
}

}  // namespace vornlet
