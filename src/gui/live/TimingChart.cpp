// The timing chart. A plain painted widget: a few hundred samples of a handful of devices need
// no chart library, and the same Paint serves the screen, the PNG and the SVG.
#include "gui/live/TimingChart.h"

#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "core/live/LiveSimulation.h"
#include "paint/view/ViewColours.h"

namespace vornlet {
namespace {

// D registers and the values of timers and counters; a T or C named for the chart shows its
// value, its contact being what the diagram shows.
bool IsWord(const Operand& device) {
    return device.type == DeviceType::D || device.type == DeviceType::T ||
           device.type == DeviceType::C;
}

// Both kinds come back as int, so that Paint draws them with one scale function.
int Sample(const DeviceImage& image, const Operand& device) {
    return IsWord(device) ? image.Word(device.type, device.value)
                          : image.Bit(device.type, device.value);
}

}  // namespace

// The width is reckoned from the history's full length, not from the scans held so far, so the
// chart keeps its size while the history fills.
TimingChart::TimingChart(QWidget* parent) : QWidget(parent), scans_(LiveSimulation::kHistoryScans) {
    setObjectName(QStringLiteral("TimingChart"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

// The devices are stored first, because sizeHint() adds up their row heights; the minimum size
// then keeps a surrounding pane from squeezing rows away.
void TimingChart::SetDevices(std::vector<Operand> devices) {
    devices_ = std::move(devices);
    updateGeometry();
    setMinimumSize(sizeHint());
    update();
}

// Only the pointer is kept: the deque must outlive its use here or be replaced, with null for no
// history. Scans added to it later show at the next repaint, which this class doesn't start by
// itself.
void TimingChart::SetHistory(const std::deque<DeviceImage>* history) {
    history_ = history;
    update();
}

void TimingChart::SetScanMs(int scanMs) {
    scanMs_ = std::max(1, scanMs);
    update();
}

// Rows differ in height, so the tops are summed: a bit device followed by a D register gives 4, 22
// and, for k = 2, 62. That last value, one past the rows, is where the axis goes.
int TimingChart::RowTop(size_t k) const {
    int top = 4;
    for (size_t i = 0; i < k && i < devices_.size(); ++i)
        top += IsWord(devices_[i]) ? kWordHeight : kBitHeight;
    return top;
}

// Counted back from the right edge, so a short history leaves its gap on the left. With 10 scans
// and the edge at 996, scan 0 starts at 976 and scan 9 at 994; i = 10 gives the edge itself, which
// the axis uses for its 0 mark. i must not exceed the scans held, as the difference is unsigned.
int TimingChart::ScanX(size_t i, int width) const {
    const size_t shown = history_ ? history_->size() : 0;
    const int right = std::max(width, sizeHint().width()) - 4;
    return right - static_cast<int>(shown - i) * kScanWidth;
}

QSize TimingChart::sizeHint() const {
    return {kLabelWidth + static_cast<int>(scans_) * kScanWidth + 4,
            RowTop(devices_.size()) + kAxisHeight + 4};
}

// Marks run from the newest scan backwards and stop at the oldest one held: 120 scans give 0, -50
// and -100. Without a history just the 0 mark remains. At 100 ms a scan, the mark 50 scans back
// reads "-5 s" and stands 100 pixels left of the edge.
std::vector<TimingChart::AxisMark> TimingChart::AxisMarks(int width) const {
    std::vector<AxisMark> marks;
    const size_t shown = history_ ? history_->size() : 0;
    for (size_t back = 0; back <= shown; back += kTickScans) {
        const int x = ScanX(shown - back, width);
        const int ms = static_cast<int>(back) * scanMs_;
        const QString seconds = QString::number(ms / 1000.0);
        marks.push_back(
            {x, back == 0 ? QStringLiteral("0") : QStringLiteral("-%1").arg(back),
             (back == 0 ? QString() : QStringLiteral("-")) + seconds + QStringLiteral(" s")});
    }
    return marks;
}

void TimingChart::Paint(QPainter& canvas, int width) const {
    // Never narrower than sizeHint(), the same floor ScanX applies, so the background, the row
    // lines and the traces share one right edge.
    const QSize size(std::max(width, sizeHint().width()), sizeHint().height());
    canvas.fillRect(QRect(QPoint(), size), Qt::white);
    const int axis = RowTop(devices_.size());
    canvas.setPen(Qt::black);
    canvas.drawLine(kLabelWidth, axis + 2, size.width() - 4, axis + 2);
    canvas.drawText(QRect(2, axis + 2, kLabelWidth - 4, kAxisHeight), Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("scans"));
    for (const AxisMark& mark : AxisMarks(width)) {
        canvas.drawLine(mark.x, axis + 2, mark.x, axis + 6);
        const QRect text(mark.x - 30, axis + 6, 60, kAxisHeight - 6);
        canvas.drawText(text, Qt::AlignHCenter | Qt::AlignTop, mark.scans + u'\n' + mark.seconds);
    }
    for (size_t k = 0; k < devices_.size(); ++k) {
        const Operand& device = devices_[k];
        const int top = RowTop(k);
        const int height = IsWord(device) ? kWordHeight : kBitHeight;
        canvas.setPen(clRed);
        canvas.drawText(QRect(2, top, kLabelWidth - 4, height), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::fromLatin1(OperandText(device)));
        canvas.setPen(Qt::lightGray);
        canvas.drawLine(kLabelWidth, top + height - 1, size.width() - 4, top + height - 1);
        // The label and the row line are drawn even without samples; front() below needs at least
        // one.
        if (history_ == nullptr || history_->empty())
            continue;
        // Zero is always within the scale, and high stays above low, so a register that is 0
        // throughout draws as a flat line at the bottom. Negative values push low down.
        int low = 0;
        int high = 1;
        if (IsWord(device)) {
            for (const DeviceImage& image : *history_) {
                low = std::min(low, Sample(image, device));
                high = std::max(high, Sample(image, device));
            }
        }
        const int span = height - 6;
        // Pixels grow downwards, so the value is subtracted from the row's base. In a word row at
        // top 4 with values from 0 to 100, 0 lies at y 41, 50 at 24 and 100 at 7. A bit row at the
        // same top has its levels at 19 and 7.
        const auto y = [&](int value) {
            return top + height - 3 -
                   (value - low) * (IsWord(device) ? span : kLevel) / std::max(1, high - low);
        };
        canvas.setPen(IsWord(device) ? clGreen : clBlue);
        // Starting from the first sample's own level keeps a false edge from appearing at the left
        // end.
        int previous = y(Sample(history_->front(), device));
        for (size_t i = 0; i < history_->size(); ++i) {
            const int now = y(Sample((*history_)[i], device));
            const int x = ScanX(i, width);
            // Levels are compared in pixels, so a change too small for the scale draws no riser.
            if (now != previous)
                canvas.drawLine(x, previous, x, now);
            canvas.drawLine(x, now, x + kScanWidth, now);
            previous = now;
        }
    }
}

void TimingChart::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    Paint(canvas, width());
}

// The image starts with undefined pixels, which Paint's white fill covers entirely. The widget's
// font is set because a painter on an image doesn't take it over, and the painter ends before the
// image is saved.
bool TimingChart::SavePng(const QString& path) const {
    QImage image(sizeHint(), QImage::Format_RGB32);
    QPainter canvas(&image);
    canvas.setFont(font());
    Paint(canvas, sizeHint().width());
    canvas.end();
    return image.save(path, "PNG");
}

bool TimingChart::SaveSvg(const QString& path) const {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(sizeHint());
    svg.setViewBox(QRect(QPoint(), sizeHint()));
    svg.setTitle(QStringLiteral("Vornlet timing chart"));
    QPainter canvas;
    // An SVG file that can't be opened for writing fails here; end() then completes the document.
    if (!canvas.begin(&svg))
        return false;
    canvas.setFont(font());
    Paint(canvas, sizeHint().width());
    return canvas.end();
}

}  // namespace vornlet
