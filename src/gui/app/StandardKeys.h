// Shortcuts for the menu commands, less the keys that the sheet uses itself (Space, Delete,
// the arrows and the backslash key, with any modifier).
#pragma once

#include <QKeySequence>
#include <QList>

namespace vornlet {

inline bool IsSheetKey(QKeyCombination key) {
    switch (key.key()) {
        case Qt::Key_Space:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return true;
        default:
            return false;
    }
}

inline QList<QKeySequence> FreeKeys(const QList<QKeySequence>& keys) {
    QList<QKeySequence> free;
    for (const QKeySequence& sequence : keys) {
        if (!sequence.isEmpty() && !IsSheetKey(sequence[0]) && !free.contains(sequence))
            free << sequence;
    }
    return free;
}

}  // namespace vornlet
