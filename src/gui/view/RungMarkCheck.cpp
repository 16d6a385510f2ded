// The margin's check after each edit.
#include "gui/view/RungMarkCheck.h"

#include <QElapsedTimer>

#include "core/base/Errors.h"
#include "core/compiler/CheckedCompile.h"
#include "core/view/RungMarks.h"
#include "gui/view/LadderView.h"

namespace vornlet {

RungMarkCheck::RungMarkCheck(LadderView* view) : QObject(view), view_(view) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { Run(); });
}

void RungMarkCheck::SheetChanged() {
    timer_.start();
}

void RungMarkCheck::SetIdleDelay(int milliseconds) {
    fixedDelay_ = true;
    timer_.setInterval(milliseconds);
}

void RungMarkCheck::Flush() {
    if (!timer_.isActive())
        return;
    timer_.stop();
    Run();
}

void RungMarkCheck::Run() {
    // While a program runs on the diagram no edit is taken, and the marks stay those of the
    // diagram it runs.
    if (view_->Live() != nullptr)
        return;
    QElapsedTimer cost;
    cost.start();
    std::vector<RungMark> marks;
    // The check runs at idle, not for a command of the user's: a sheet it cannot cut into
    // rungs is told by a mark, not by an error box after every edit.
    try {
        marks = MarksOfReports(CheckLadder());
    } catch (const VornletError& e) {
        marks = MarksOfUncheckedSheet(e.what());
    }
    view_->SetRungMarks(std::move(marks));
    if (!fixedDelay_)
        timer_.setInterval(cost.elapsed() <= kCheapCheckMs ? 0 : kIdleMs);
    emit checked();
}

}  // namespace vornlet
