// Cost of one repaint of a screenful of the ladder view for a short and a very long sheet:
// only the exposed rows are drawn, so both should take about the same time.
#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

#include "core/sheet/LadderSheet.h"
#include "paint/view/SheetPainter.h"
#include "paint/view/ViewFonts.h"

namespace {

void FillSheet(int lines) {
    vornlet::StartSheetModule();
    vornlet::LoadSheet(
        std::vector<std::string>(static_cast<size_t>(lines), vornlet::EmptyRowText()));
    for (int row = 0; row < lines; ++row) {
        using vornlet::ElementKind;
        using vornlet::FormatCell;
        vornlet::SetCell(0, row, FormatCell(ElementKind::NormallyOpen, false, {"X000"}));
        vornlet::SetCell(5, row,
                         FormatCell(ElementKind::CompareGreaterEqual, true, {"D000", "K10"}));
        vornlet::SetCell(11, row, FormatCell(ElementKind::Coil, false, {"T001", "K20"}));
    }
}

void BM_RepaintScreenful(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    FillSheet(lines);
    const int height = (lines + 1) * vornlet::RowHeight;
    const QRect exposed(0, height - 600, 708, 600);
    QImage image(708, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(qRgb(240, 240, 240));
        QPainter canvas(&image);
        canvas.setFont(vornlet::SheetFont());
        canvas.translate(0, -exposed.top());
        vornlet::DrawSheetFrame(canvas, height, exposed);
        vornlet::PaintSheet(canvas, exposed);
    }
}
BENCHMARK(BM_RepaintScreenful)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
