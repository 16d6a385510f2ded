// A stand-in for the user interface in core tests: installs every hook, records what the core
// asked of the window and answers dialogs from what the test set up.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/UiHooks.h"

namespace vornlet {

// Each hook writes to or answers from the fields, so a test sets the answers before it runs core
// code and reads the records after it. The hooks are shared state behind Hooks(), hence one
// recorder at a time: a second would take over the hooks of the first.
struct HookRecorder {
    int repaints = 0;
    std::vector<int> viewHeights;
    std::vector<PointerShape> pointers;
    // Read and written by the hooks, so a test can preset the text and later see what the core
    // left.
    std::string commandText;
    bool commandWindowShown = true;
    std::vector<FileDialogKind> fileDialogs;
    // Stays empty, an answer without a file name, until a test sets it.
    std::optional<std::string> fileDialogAnswer;
    std::vector<std::pair<std::string, std::string>> questions;
    bool questionAnswer = false;
    std::vector<std::pair<std::string, std::string>> informations;

    HookRecorder() {
        UiHooks& hooks = Hooks();
        hooks.requestRepaint = [this] { ++repaints; };
        hooks.setViewHeight = [this](int height) { viewHeights.push_back(height); };
        hooks.setPointer = [this](PointerShape shape) { pointers.push_back(shape); };
        hooks.commandText = [this] { return commandText; };
        hooks.setCommandText = [this](const std::string& text) { commandText = text; };
        hooks.hideCommandWindow = [this] { commandWindowShown = false; };
        hooks.askFileName = [this](FileDialogKind kind) {
            fileDialogs.push_back(kind);
            return fileDialogAnswer;
        };
        hooks.askYesNo = [this](const std::string& text, const std::string& caption) {
            questions.emplace_back(text, caption);
            return questionAnswer;
        };
        hooks.showInformation = [this](const std::string& text, const std::string& caption) {
            informations.emplace_back(text, caption);
        };
    }
    // The hooks hold this object's address, so they are emptied before its fields go.
    ~HookRecorder() { Hooks() = UiHooks{}; }
    // A copy's hooks would still point at the original, and destroying either would clear them for
    // both.
    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;
};

}  // namespace vornlet
