// Cost of one key press that edits the sheet (Space places a wire, Delete takes it away again),
// with the repaint it asks for, on a short and a 60,000-line sheet: as while typing, the
// margin's check included where it is cheap enough to run at once and waiting for the editor
// to be idle where it is not (check_waits); with that check, as in the frame in which it
// runs; and the check alone. A frame at 60 Hz is 16.7 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "BenchSheets.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/EditorWindows.h"
#include "gui/view/LadderScrollArea.h"
#include "gui/view/LadderView.h"
#include "gui/view/RungMarkCheck.h"

namespace {

using namespace vornlet;

// The editor shown on a mixed sheet of that many lines, its marks checked, the cursor on a
// wire in the middle of the sheet.
struct Editor {
    explicit Editor(int lines) {
        windows.form1.show();
        LoadSheet(bench::MakeMixedSheetOfLines(lines));
        SetViewHeight(SheetViewHeight());
        Document().MoveCursor({5, LineCount / 2});
        windows.form1.MarkCheck()->SheetChanged();
        windows.form1.MarkCheck()->Flush();
        QCoreApplication::processEvents();
    }

    // One press of the key, delivered as the window system delivers it, and the frame it
    // asks for; Space and Delete take turns, so that each press changes the sheet.
    void PressKey() {
        QKeyEvent press(QEvent::KeyPress, space ? Qt::Key_Space : Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(windows.form1.ScrollBox1, &press);
        space = !space;
        QCoreApplication::processEvents();
        windows.form1.PaintBox1->repaint();
    }

    EditorWindows windows;
    bool space = true;
};

void Prepare() {
    StartSheetModule();
    StartCompilerModule();
}

void BM_KeyPress(benchmark::State& state) {
    Prepare();
    Editor editor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        editor.PressKey();
    state.counters["check_waits"] = editor.windows.form1.MarkCheck()->Waiting();
}

void BM_KeyPressThenCheck(benchmark::State& state) {
    Prepare();
    Editor editor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        editor.PressKey();
        editor.windows.form1.MarkCheck()->Flush();
        editor.windows.form1.PaintBox1->repaint();
    }
}

void BM_IdleCheck(benchmark::State& state) {
    Prepare();
    Editor editor(static_cast<int>(state.range(0)));
    // The check waits for the timed part, also where it is cheap enough to run at once.
    editor.windows.form1.MarkCheck()->SetIdleDelay(RungMarkCheck::kIdleMs);
    for (auto _ : state) {
        state.PauseTiming();
        editor.PressKey();
        state.ResumeTiming();
        editor.windows.form1.MarkCheck()->Flush();
    }
}

BENCHMARK(BM_KeyPress)->Arg(600)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyPressThenCheck)->Arg(600)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCheck)->Arg(600)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
