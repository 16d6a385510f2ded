// The hook table and its do-nothing defaults.
#include "core/base/UiHooks.h"

namespace vornlet {

UiHooks& Hooks() {
    static UiHooks hooks;
    return hooks;
}

void RequestRepaint() {
    if (Hooks().requestRepaint)
        Hooks().requestRepaint();
}

void SetViewHeight(int height) {
    if (Hooks().setViewHeight)
        Hooks().setViewHeight(height);
}

void SetPointer(PointerShape shape) {
    if (Hooks().setPointer)
        Hooks().setPointer(shape);
}

std::string CommandText() {
    return Hooks().commandText ? Hooks().commandText() : std::string();
}

void SetCommandText(const std::string& text) {
    if (Hooks().setCommandText)
        Hooks().setCommandText(text);
}

void HideCommandWindow() {
    if (Hooks().hideCommandWindow)
        Hooks().hideCommandWindow();
}

void SetCaption(const std::string& caption) {
    if (Hooks().setCaption)
        Hooks().setCaption(caption);
}

std::optional<std::string> AskFileName(FileDialogKind kind) {
    if (Hooks().askFileName)
        return Hooks().askFileName(kind);
    return std::nullopt;
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    return Hooks().askYesNo ? Hooks().askYesNo(text, caption) : false;
}

void ShowInformation(const std::string& text, const std::string& caption) {
    if (Hooks().showInformation)
        Hooks().showInformation(text, caption);
}

void ListingChanged() {
    if (Hooks().listingChanged)
        Hooks().listingChanged();
}

bool EditRefused() {
    return Hooks().refuseEdit && Hooks().refuseEdit();
}

}  // namespace vornlet
