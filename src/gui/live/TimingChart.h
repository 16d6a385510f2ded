// The timing chart of live mode: chosen bit devices over the last scans as a digital timing
// diagram, chosen D, T and C values as steps, painted from the simulation's history; exported
// as PNG or SVG.
#pragma once

#include <QString>
#include <QWidget>
#include <deque>
#include <vector>

#include "core/device/DeviceModel.h"
#include "core/plc/PlcRuntime.h"

namespace vornlet {

class TimingChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLabelWidth = 48;
    static constexpr int kScanWidth = 2;    // pixels per scan
    static constexpr int kBitHeight = 18;   // a bit device's row
    static constexpr int kWordHeight = 40;  // a value's row
    static constexpr int kLevel = 12;       // height of a bit's high level
    static constexpr int kAxisHeight = 30;  // the time axis under the rows
    static constexpr int kTickScans = 50;   // scans between two marks of the axis

    explicit TimingChart(QWidget* parent = nullptr);

    void SetDevices(std::vector<Operand> devices);
    const std::vector<Operand>& Devices() const { return devices_; }
    // The images to draw, oldest first; the newest stands at the right edge.
    void SetHistory(const std::deque<DeviceImage>* history);
    // The length of a scan, for the axis's seconds.
    void SetScanMs(int scanMs);

    // The whole history at its scan width; on screen the chart may stand wider, as wide as
    // its pane, the newest scan at its right edge.
    QSize sizeHint() const override;
    // The whole chart on a canvas of that width and sizeHint's height.
    void Paint(QPainter& canvas, int width) const;
    // False when the file cannot be written.
    bool SavePng(const QString& path) const;
    bool SaveSvg(const QString& path) const;

    // Where row k of the chart starts, and the x of scan i of the history shown.
    int RowTop(size_t k) const;
    int ScanX(size_t i, int width) const;
    int ScanX(size_t i) const { return ScanX(i, width()); }
    // The axis's marks under the rows: scans before the newest and their seconds, "-50",
    // "-5 s".
    struct AxisMark {
        int x;
        QString scans;
        QString seconds;
    };
    std::vector<AxisMark> AxisMarks(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Operand> devices_;
    const std::deque<DeviceImage>* history_ = nullptr;
    size_t scans_;
    int scanMs_ = PlcRuntime::kDefaultScanMs;
};

}  // namespace vornlet
