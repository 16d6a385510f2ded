// The check that marks the ladder view's margin as the user draws: after an edit, once the
// editor is idle, every rung is checked and the view is handed the marks of the rewritten and
// refused ones. A burst of edits is checked once, after its last edit.
#pragma once

#include <QObject>
#include <QTimer>

namespace vornlet {

class LadderView;

class RungMarkCheck : public QObject {
    Q_OBJECT

public:
    // How long the editor must have been idle since the last edit when a check costs more
    // than a share of a frame: long enough for a key held down or typed fast to count as one
    // burst, short enough to feel immediate, so that the check of a long sheet never runs
    // between two key presses of a burst.
    static constexpr int kIdleMs = 150;
    // A check no dearer than this runs as soon as the event loop is idle: at the next idle
    // moment after each edit, and still within the frame of a key press.
    static constexpr int kCheapCheckMs = 8;

    // The view shows the marks and owns this check.
    explicit RungMarkCheck(LadderView* view);

    // The rows changed: the check runs once the editor has been idle for the delay, which
    // each change starts again; the delay is none or kIdleMs, after what the last check cost.
    void SheetChanged();
    // Runs a waiting check at once; nothing when none waits.
    void Flush();
    bool Waiting() const { return timer_.isActive(); }
    // A fixed idle delay instead of the one chosen by cost; tests choose theirs.
    void SetIdleDelay(int milliseconds);

signals:
    // The view holds the marks of the check just run.
    void checked();

private:
    void Run();

    LadderView* view_;
    QTimer timer_;
    bool fixedDelay_ = false;
};

}  // namespace vornlet
