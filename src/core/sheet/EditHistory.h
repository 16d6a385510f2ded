// The history of the document's edits: undoable commands in the order they were made, the
// position between done and undone ones, and the clean position where the sheet was saved.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vornlet {

// One undoable step. Redo makes (or remakes) the change, Undo takes it back; both are only
// ever called by the history, in order.
class DocumentCommand {
public:
    explicit DocumentCommand(std::string caption) : caption_(std::move(caption)) {}
    virtual ~DocumentCommand() = default;
    DocumentCommand(const DocumentCommand&) = delete;
    DocumentCommand& operator=(const DocumentCommand&) = delete;

    // What the Edit menu calls the step ("Paste", "Insert-Line").
    const std::string& Caption() const { return caption_; }

    virtual void Undo() = 0;
    virtual void Redo() = 0;

private:
    std::string caption_;
};

class EditHistory {
public:
    // Adds the command after the current position, dropping every undone one, and runs its
    // Redo: a command whose change is made already keeps that Redo a no-op for its first call.
    void Push(std::unique_ptr<DocumentCommand> command);
    // Nothing happens when there is nothing to undo or redo.
    void Undo();
    void Redo();
    // Forgets every command; the position and the clean position become 0.
    void Clear();
    // The sheet as it is now is the saved one.
    void SetClean();
    // No position is the saved one: the sheet counts as changed until it is saved.
    void ResetClean();

    int Count() const { return static_cast<int>(commands_.size()); }
    // Commands before the position are done, those from it on are undone.
    int Index() const { return index_; }
    bool IsClean() const { return index_ == cleanIndex_; }
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < Count(); }
    // Captions of the step that Undo and Redo would take; empty when there is none.
    std::string UndoCaption() const;
    std::string RedoCaption() const;
    // Command k, 0 the oldest; null outside 0 .. Count() - 1.
    const DocumentCommand* Command(int k) const;

    // Runs after every change of the history (one listener: the editor's menus).
    void SetListener(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    void Changed() const;

    std::vector<std::unique_ptr<DocumentCommand>> commands_;
    int index_ = 0;
    // -1 when no position is clean.
    int cleanIndex_ = 0;
    std::function<void()> changed_;
};

}  // namespace vornlet
