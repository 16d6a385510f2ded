// Waits of the controller tests: the event loop runs until a condition holds, with a bound
// generous enough for a loaded machine.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace vornlet {

inline constexpr int kWaitMs = 20000;

// Every wait ends as soon as its condition holds.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace vornlet
