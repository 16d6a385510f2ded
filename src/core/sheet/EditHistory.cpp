// The ordered history of undoable commands.
#include "core/sheet/EditHistory.h"

namespace vornlet {

void EditHistory::Push(std::unique_ptr<DocumentCommand> command) {
    // A command that fails to make its change is not kept, and the undone ones stay.
    command->Redo();
    commands_.erase(commands_.begin() + index_, commands_.end());
    // A clean position among the dropped commands can never be reached again.
    if (cleanIndex_ > index_)
        cleanIndex_ = -1;
    commands_.push_back(std::move(command));
    ++index_;
    Changed();
}

void EditHistory::Undo() {
    if (!CanUndo())
        return;
    // The position moves only once the command has gone back whole; a command that fails
    // half-way stays where it was.
    commands_[static_cast<size_t>(index_ - 1)]->Undo();
    --index_;
    Changed();
}

void EditHistory::Redo() {
    if (!CanRedo())
        return;
    commands_[static_cast<size_t>(index_)]->Redo();
    ++index_;
    Changed();
}

void EditHistory::Clear() {
    commands_.clear();
    index_ = 0;
    cleanIndex_ = 0;
    Changed();
}

void EditHistory::SetClean() {
    cleanIndex_ = index_;
    Changed();
}

void EditHistory::ResetClean() {
    cleanIndex_ = -1;
    Changed();
}

std::string EditHistory::UndoCaption() const {
    return CanUndo() ? commands_[static_cast<size_t>(index_ - 1)]->Caption() : std::string();
}

std::string EditHistory::RedoCaption() const {
    return CanRedo() ? commands_[static_cast<size_t>(index_)]->Caption() : std::string();
}

const DocumentCommand* EditHistory::Command(int k) const {
    if (k < 0 || k >= Count())
        return nullptr;
    return commands_[static_cast<size_t>(k)].get();
}

void EditHistory::Changed() const {
    if (changed_)
        changed_();
}

}  // namespace vornlet
