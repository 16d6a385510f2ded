// The editor's face of the document's history: the Undo and Redo actions with their captions
// and enabled state, and the signals the windows follow, in the shape of Qt's undo stack. It
// holds no step of its own; every call goes to the core's EditHistory.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/sheet/EditHistory.h"

class QAction;

namespace vornlet {

class UndoHistory : public QObject {
    Q_OBJECT

public:
    UndoHistory(EditHistory& history, QObject* parent);
    ~UndoHistory() override;

    int count() const { return history_.Count(); }
    int index() const { return history_.Index(); }
    const DocumentCommand* command(int k) const { return history_.Command(k); }
    bool canUndo() const { return history_.CanUndo(); }
    bool canRedo() const { return history_.CanRedo(); }
    bool isClean() const { return history_.IsClean(); }
    QString undoText() const;
    QString redoText() const;

    // Actions that show prefix and the caption of the step they would take, enabled when
    // there is one. Triggering them is the caller's to connect.
    QAction* createUndoAction(QObject* parent, const QString& prefix);
    QAction* createRedoAction(QObject* parent, const QString& prefix);

    void undo();
    void redo();
    void clear();
    void setClean();
    void resetClean();

signals:
    void indexChanged(int index);
    void cleanChanged(bool clean);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(const QString& text);
    void redoTextChanged(const QString& text);
    // An undo or redo has put a step of the sheet back or forth: the cursor stands where that
    // step left it. (A step of the device comments moves no cursor.)
    void cursorRestored();

private:
    struct State {
        int index = 0;
        int count = 0;
        bool clean = true;
        bool canUndo = false;
        bool canRedo = false;
        QString undoText;
        QString redoText;
    };
    State Now() const;
    bool IsSheetStep(int k) const;
    // Tells the windows what the last change of the history changed.
    void Changed();

    EditHistory& history_;
    State last_;
};

}  // namespace vornlet
