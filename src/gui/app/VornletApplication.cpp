// The general error handler and key preview.
#include "gui/app/VornletApplication.h"

#include <QKeyEvent>
#include <QWidget>

namespace vornlet {

namespace {

// Key preview applies to the window holding the receiver. The window system hands a key first
// to the QWindow, which passes it on to the focused widget: only the widget delivery counts.
KeyPreviewWindow* PreviewWindowOf(QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr)
        return nullptr;
    return dynamic_cast<KeyPreviewWindow*>(widget->window());
}

}  // namespace

VornletApplication::VornletApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VornletApplication::notify(QObject* receiver, QEvent* event) {
    // A control may hand the key it got on to another one (a grid to its cell editor): the
    // window has seen that key already.
    KeyPreviewWindow* window = event == keyInDelivery_ ? nullptr : PreviewWindowOf(receiver, event);
    bool previewFailed = false;
    if (window != nullptr) {
        previewFailed = true;
        RunHandler([&] {
            window->PreviewKeyPress(*static_cast<QKeyEvent*>(event));
            previewFailed = false;
        });
    }
    // A key whose preview failed is consumed: the rest of that key's handling is skipped.
    if (previewFailed)
        return true;
    const QEvent* const outerKey = keyInDelivery_;
    if (window != nullptr)
        keyInDelivery_ = event;
    bool handled = true;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    keyInDelivery_ = outerKey;
    return handled;
}

}  // namespace vornlet
