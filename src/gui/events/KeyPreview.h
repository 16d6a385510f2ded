// Key preview: a window that sees every key press before its focused control does.
#pragma once

class QKeyEvent;

namespace vornlet {

// The application hands such a window every key press first; the key then still goes on to
// the focused control.
class KeyPreviewWindow {
public:
    virtual void PreviewKeyPress(const QKeyEvent& event) = 0;

protected:
    ~KeyPreviewWindow() = default;
};

}  // namespace vornlet
