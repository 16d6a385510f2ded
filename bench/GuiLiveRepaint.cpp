// Cost of one repaint of a screenful of the ladder view in live mode, after a scan, for a short
// and a very long sheet, beside the same repaint outside live mode: power flow is worked out
// only for the rungs of the exposed rows, so the sheet's length should not show.
#include <benchmark/benchmark.h>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTableWidget>
#include <QToolBar>

#include "core/codec/CellCodec.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"
#include "gui/live/LiveMode.h"
#include "gui/view/LadderView.h"
#include "paint/view/SheetPainter.h"
#include "paint/view/ViewFonts.h"

namespace {

using namespace vornlet;

// Every other line a rung of its own: a contact, wires and a coil, every
// fourth coil a timer, whose value is painted beside it; an empty line between two rungs keeps
// the program within the controller's 65,535 statements.
void FillSheet(int lines) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(std::vector<std::string>(static_cast<size_t>(lines), EmptyRowText()));
    const std::string wire = FormatCell(ElementKind::HorizontalLine, false, {});
    for (int row = 0; row < lines; row += 2) {
        const std::string n = std::to_string(100 + row % 100);
        SetCell(0, row, FormatCell(ElementKind::NormallyOpen, false, {"X" + n}));
        for (int col = 1; col < ColumnCount - 1; ++col)
            SetCell(col, row, wire);
        SetCell(ColumnCount - 1, row,
                row % 4 == 0 ? FormatCell(ElementKind::Coil, false, {"T" + n, "K20"})
                             : FormatCell(ElementKind::Coil, false, {"Y" + n}));
    }
}

struct Editor {
    QMainWindow window;
    LadderView* view = new LadderView(&window);
    QTableWidget* registers = new QTableWidget(5, 16, &window);
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Run"));
    LiveMode live{{window, view, registers, toolbar, [] { return CompileLadder(); }}};
};

void Repaint(benchmark::State& state, bool liveMode) {
    const int lines = static_cast<int>(state.range(0));
    FillSheet(lines);
    Editor editor;
    editor.live.SetScanClock(false);
    if (liveMode) {
        editor.live.Simulate();
        // The inputs of the lines on screen on, so that their rungs carry power.
        for (int n = 100; n < 200; ++n)
            editor.live.Simulation()->SetInput(n, true);
    }
    const int height = (lines + 1) * RowHeight;
    const QRect exposed(0, height - 600, 708, 600);
    QImage image(708, 600, QImage::Format_RGB32);
    LiveOverlay* overlay = liveMode ? &editor.live : nullptr;
    for (auto _ : state) {
        if (liveMode) {
            state.PauseTiming();
            editor.live.Step();
            state.ResumeTiming();
        }
        image.fill(qRgb(240, 240, 240));
        QPainter canvas(&image);
        canvas.setFont(SheetFont());
        canvas.translate(0, -exposed.top());
        DrawSheetFrame(canvas, height, exposed);
        PaintSheet(canvas, exposed, overlay);
    }
}

void BM_RepaintScreenfulEditing(benchmark::State& state) {
    Repaint(state, false);
}
void BM_RepaintScreenfulLive(benchmark::State& state) {
    Repaint(state, true);
}
BENCHMARK(BM_RepaintScreenfulEditing)->Arg(20)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintScreenfulLive)->Arg(20)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
