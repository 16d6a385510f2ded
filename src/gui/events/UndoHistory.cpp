// The document's history as the editor's menus and windows see it.
#include "gui/events/UndoHistory.h"

#include <QAction>

#include "core/sheet/SheetEditCommand.h"

namespace vornlet {

namespace {

// "&Undo Paste", or the prefix alone when there is no step.
QString PrefixedText(const QString& prefix, const QString& caption) {
    return caption.isEmpty() ? prefix : prefix + QLatin1Char(' ') + caption;
}

}  // namespace

// last_ is filled by Now(), which reads through history_, so history_ has to stay declared before
// last_. That first snapshot is what the first change is compared with.
UndoHistory::UndoHistory(EditHistory& history, QObject* parent)
    : QObject(parent), history_(history), last_(Now()) {
    history_.SetListener([this] { Changed(); });
}

// The listener holds this object's pointer and the history is only referenced, not owned, so the
// history must outlive this object and must let go of the listener here.
UndoHistory::~UndoHistory() {
    history_.SetListener({});
}

QString UndoHistory::undoText() const {
    return QString::fromLatin1(history_.UndoCaption());
}

QString UndoHistory::redoText() const {
    return QString::fromLatin1(history_.RedoCaption());
}

QAction* UndoHistory::createUndoAction(QObject* parent, const QString& prefix) {
    // The signals tell only of changes, so the action takes its text and enabled state from the
    // history as it is now and follows the signals from then on.
    auto* action = new QAction(PrefixedText(prefix, undoText()), parent);
    action->setEnabled(canUndo());
    connect(this, &UndoHistory::canUndoChanged, action, &QAction::setEnabled);
    connect(this, &UndoHistory::undoTextChanged, action,
            [action, prefix](const QString& text) { action->setText(PrefixedText(prefix, text)); });
    return action;
}

QAction* UndoHistory::createRedoAction(QObject* parent, const QString& prefix) {
    auto* action = new QAction(PrefixedText(prefix, redoText()), parent);
    action->setEnabled(canRedo());
    connect(this, &UndoHistory::canRedoChanged, action, &QAction::setEnabled);
    connect(this, &UndoHistory::redoTextChanged, action,
            [action, prefix](const QString& text) { action->setText(PrefixedText(prefix, text)); });
    return action;
}

void UndoHistory::undo() {
    if (!history_.CanUndo())
        return;
    // The kind of step is read before Undo() moves the index. At index 3 the step to undo is
    // command 2, the one just below the index; redo at index 3 takes command 3 itself.
    const bool sheetStep = IsSheetStep(history_.Index() - 1);
    history_.Undo();
    // Emitted after the step is done, so that a slot reading the cursor finds it where the step
    // put it.
    if (sheetStep)
        emit cursorRestored();
}

void UndoHistory::redo() {
    if (!history_.CanRedo())
        return;
    const bool sheetStep = IsSheetStep(history_.Index());
    history_.Redo();
    if (sheetStep)
        emit cursorRestored();
}

bool UndoHistory::IsSheetStep(int k) const {
    // The cast gives null for every command that is not a sheet edit, and those steps do not
    // report a restored cursor.
    return dynamic_cast<const SheetEditCommand*>(history_.Command(k)) != nullptr;
}

void UndoHistory::clear() {
    history_.Clear();
}

void UndoHistory::setClean() {
    history_.SetClean();
}

void UndoHistory::resetClean() {
    history_.ResetClean();
}

UndoHistory::State UndoHistory::Now() const {
    return {history_.Index(),   history_.Count(), history_.IsClean(), history_.CanUndo(),
            history_.CanRedo(), undoText(),       redoText()};
}

// In the order Qt's undo stack tells them, so that a window that follows several of them sees
// the same sequence.
void UndoHistory::Changed() {
    const State was = last_;
    // last_ is replaced before the first signal goes out, so a slot that changes the history again
    // is compared with the new state and not with the old one.
    last_ = Now();
    // A change of the count alone is reported too, with the same index as before: a follower may
    // get the same number twice in a row.
    if (last_.index != was.index || last_.count != was.count)
        emit indexChanged(last_.index);
    if (last_.canUndo != was.canUndo)
        emit canUndoChanged(last_.canUndo);
    if (last_.undoText != was.undoText)
        emit undoTextChanged(last_.undoText);
    if (last_.canRedo != was.canRedo)
        emit canRedoChanged(last_.canRedo);
    if (last_.redoText != was.redoText)
        emit redoTextChanged(last_.redoText);
    if (last_.clean != was.clean)
        emit cleanChanged(last_.clean);
}

}  // namespace vornlet
