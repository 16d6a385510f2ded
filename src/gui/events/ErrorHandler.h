// The general error handler: an error from any event handler ends that handler and is shown
// in an error box, and the program goes on.
#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "core/base/Errors.h"

namespace vornlet {

// The modal error box of the general error handler; its object name is "ErrorBox".
void ShowErrorBox(const QString& message);

// Runs one handler under the general error handler. Qt's own frames are built without
// exception support, so a handler's error is caught here, at the handler's edge, and never
// unwinds through the toolkit (which would skip its clean-ups). The box shows the text of the
// problem the error stands for: the system's own message, "Out of memory" for a failed
// allocation (whatever ran out has let go of it by now; the sheet is as it was).
template <typename Body>
void RunHandler(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromLatin1(ProblemOf(error).text));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

// A slot that runs body under the general error handler; connect it in place of body.
template <typename Body>
auto Handler(Body body) {
    return [body = std::move(body)]() mutable { RunHandler(body); };
}

}  // namespace vornlet
