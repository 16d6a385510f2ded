// The few ways the core reaches the user interface. Each hook does nothing (or answers
// "cancel") until the GUI installs it, so every operation runs without a display.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vornlet {

enum class PointerShape { Default, Drag };
enum class FileDialogKind { Open, Save };

struct UiHooks {
    // Invalidate the whole ladder view.
    std::function<void()> requestRepaint;
    // The height of the whole sheet in the ladder view's pixels, always (LineCount + 1) *
    // RowHeight: what the view scrolls over. Sent by every operation that adds or removes
    // lines.
    std::function<void(int)> setViewHeight;
    std::function<void(PointerShape)> setPointer;
    // The command window: its text, emptying it, hiding it.
    std::function<std::string()> commandText;
    std::function<void(const std::string&)> setCommandText;
    std::function<void()> hideCommandWindow;
    // The main window's caption.
    std::function<void(const std::string&)> setCaption;
    // A file dialog; no value when the user cancelled.
    std::function<std::optional<std::string>(FileDialogKind)> askFileName;
    // A Yes/No question box; true for Yes.
    std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
    // An information box with an OK button.
    std::function<void(const std::string& text, const std::string& caption)> showInformation;
    // The statement-list grid changed as a whole (a compile rewrote it).
    std::function<void()> listingChanged;
    // Asked by each edit the user makes to the sheet: true refuses it (the program is running
    // live on the diagram), and the GUI says why.
    std::function<bool()> refuseEdit;
};

// The installed hooks; a default-constructed member means "not installed".
UiHooks& Hooks();

// Callers use these: each does nothing, or gives the neutral answer, when not installed.
void RequestRepaint();
void SetViewHeight(int height);
void SetPointer(PointerShape shape);
std::string CommandText();
void SetCommandText(const std::string& text);
void HideCommandWindow();
void SetCaption(const std::string& caption);
std::optional<std::string> AskFileName(FileDialogKind kind);
bool AskYesNo(const std::string& text, const std::string& caption);
void ShowInformation(const std::string& text, const std::string& caption);
void ListingChanged();
// False when not installed.
bool EditRefused();

}  // namespace vornlet
