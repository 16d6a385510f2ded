// The application object: the one place where an error from any event handler is shown,
// and key preview for the windows that ask for it.
#pragma once

#include <QApplication>
#include <exception>
#include <new>
#include <utility>

class QKeyEvent;

namespace vornlet {

// A window that sees every key press before its focused control does; the key then still
// goes on to that control.
class KeyPreviewWindow {
public:
    virtual void PreviewKeyPress(const QKeyEvent& event) = 0;

protected:
    ~KeyPreviewWindow() = default;
};

class VornletApplication : public QApplication {
    Q_OBJECT

public:
    VornletApplication(int& argc, char** argv);

    // Delivers every event; an exception from the handler ends that handler, its message is
    // shown in an error box, and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    // The modal error box of the general error handler; its object name is "ErrorBox".
    static void ShowErrorBox(const QString& message);

private:
    const QEvent* keyInDelivery_ = nullptr;
};

// Runs one handler under the general error handler. Qt's own frames are built without
// exception support, so a handler's error is caught here, at the handler's edge, and never
// unwinds through the toolkit (which would skip its clean-ups).
template <typename Body>
void RunHandler(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        // Whatever ran out of memory has let go of it by now; the sheet is as it was.
        VornletApplication::ShowErrorBox(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        VornletApplication::ShowErrorBox(QString::fromLatin1(error.what()));
    } catch (...) {
        VornletApplication::ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

// A slot that runs body under the general error handler; connect it in place of body.
template <typename Body>
auto Handler(Body body) {
    return [body = std::move(body)]() mutable { RunHandler(body); };
}

}  // namespace vornlet
