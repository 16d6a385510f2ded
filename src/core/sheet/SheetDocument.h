// The one document of the editor: the ladder sheet's rows and LineCount, the cursor, the
// pending element kind, the modifier-click transfer, the temporary-file state and the history
// of edits. Every other part reads it through const (LadderSheet, LineCount, CursorCol, ...
// are read-only views of it); it changes only through its own operations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/codec/ElementKinds.h"
#include "core/sheet/EditHistory.h"
#include "core/sheet/RowSplice.h"
#include "core/sheet/SheetRows.h"

namespace vornlet {

struct CursorCell {
    int col = 0;
    int row = 0;

    friend bool operator==(const CursorCell&, const CursorCell&) = default;
};

// Who may call what (tests/layering/check_document_writers.sh holds every other file to it):
// - reading, the cursor and pending-kind operations, the history and the commands (Edit,
//   Replace, PushCommand) and DisarmDrag: any layer;
// - the row, drag and temporary-file writers (WriteRow ... SetTempFile, Reset): only the
//   command layer, the sheet module (core/sheet) and the command interpreter with the device
//   replace (core/command), whose operations run inside a command or at start-up
//   (StartSheetModule).
class SheetDocument {
public:
    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;

    const SheetRows& Rows() const { return rows_; }
    int Lines() const { return lineCount_; }
    CursorCell Cursor() const { return {cursorCol_, cursorRow_}; }
    ElementKind Pending() const { return pendingKind_; }
    bool DragArmed() const { return dragPending_; }
    CursorCell DragSource() const { return {dragSourceCol_, dragSourceRow_}; }
    const EditHistory& History() const { return history_; }
    EditHistory& History() { return history_; }

    // Not edits: they change no row and are not undone.
    void MoveCursor(CursorCell cell);
    void SetPendingKind(ElementKind kind);
    // Drops an armed modifier-click transfer (a new sheet has other cells).
    void DisarmDrag();

    // Runs an operation of the sheet module as one undoable step called caption: the rows of
    // spans as they were (see RowSnapshot) and the cursor before and after are kept when the
    // operation changed a row. True when a step was kept. A failing operation keeps what it
    // changed before failing as a step of its own, and its error goes on.
    bool Edit(const std::string& caption, std::vector<RowSpan> spans,
              const std::function<void()>& operation);
    // Open, New and Import: the whole sheet becomes rows, as LoadRows does, and the history
    // starts anew, clean; the view fits the new sheet. Hands back the rows replaced.
    std::vector<std::string> Replace(std::vector<std::string> rows);
    // Adds a step made outside the rows (the device comments) to the same history.
    void PushCommand(std::unique_ptr<DocumentCommand> command);

    // The writers of the command layer.
    void WriteRow(int row, std::string text);
    void InsertRow(int at, std::string text);
    void EraseRow(int at);
    // Replaces the whole sheet; a cursor below the new last line moves up to it. Hands back
    // the rows it replaced, for a caller that has a better moment to release them than now.
    std::vector<std::string> LoadRows(std::vector<std::string> rows);
    // Puts a splice in forward (before -> after) or backward, then fits the view.
    void PutSplice(const RowSplice& splice, bool forward);
    void SetDrag(bool pending, CursorCell source);
    void SetTempFile(bool needed, std::string name);
    // The start of a run: cursor at (0, 0), pending kind 0, one empty line, no transfer armed,
    // no temporary file, an empty history.
    void Reset();

private:
    // There is one, Document().
    SheetDocument() = default;
    static SheetDocument theDocument_;
    friend SheetDocument& Document();
    friend struct SheetDocumentViews;
    // Tests set states that no operation makes (a LineCount apart from the rows) through it.
    friend struct SheetDocumentTestAccess;

    SheetRows rows_;
    int lineCount_ = 0;
    int cursorCol_ = 0;
    int cursorRow_ = 0;
    ElementKind pendingKind_ = ElementKind::Empty;  // the kind the command window makes next
    bool dragPending_ = false;
    int dragSourceCol_ = 0;
    int dragSourceRow_ = 0;
    bool tempNameNeeded_ = true;
    std::string tempLoadFile_;
    EditHistory history_;
};

// The document of this run; there is no other.
SheetDocument& Document();

}  // namespace vornlet
