// A paint device that writes what is painted on it as an SVG document with every coordinate
// exact. Qt's SVG generator writes numbers with six significant digits, which moves whatever
// stands below pixel 999,999 of a tall sheet by up to ten pixels.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

namespace vornlet {

class SvgEngine;

class SvgCanvas : public QPaintDevice {
public:
    SvgCanvas(QSize size, const QString& title);
    ~SvgCanvas() override;

    QPaintEngine* paintEngine() const override;
    // The document; whole once the painter on this canvas has ended.
    QByteArray Document() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    std::unique_ptr<SvgEngine> engine_;
};

}  // namespace vornlet
