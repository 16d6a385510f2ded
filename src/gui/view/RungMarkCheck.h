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
    // How long the editor must have been idle since the last edit. Long enough for a key held
    // down or typed fast to count as one burst, short enough to feel immediate; the check of a
    // long sheet then never runs between two key presses of a burst.
    static constexpr int kIdleMs = 150;

    // The view shows the marks and owns this check.
    explicit RungMarkCheck(LadderView* view);

    // The rows changed: the check runs once the editor has been idle for the delay, which
    // each change starts again.
    void SheetChanged();
    // Runs a waiting check at once; nothing when none waits.
    void Flush();
    bool Waiting() const { return timer_.isActive(); }
    // The idle delay; tests and benchmarks choose theirs.
    void SetIdleDelay(int milliseconds) { timer_.setInterval(milliseconds); }

signals:
    // The view holds the marks of the check just run.
    void checked();

private:
    void Run();

    LadderView* view_;
    QTimer timer_;
};

}  // namespace vornlet
