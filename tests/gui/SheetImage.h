// Helpers of the view tests: images filled with the button face the view shows through,
// and colour tests of single pixels.
#pragma once

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QRgb>

#include "paint/view/ViewFonts.h"

namespace vornlet::test {

inline constexpr QRgb kFace = qRgb(240, 240, 240);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kFaceInverted = qRgb(15, 15, 15);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);
inline constexpr QRgb kCyan = qRgb(0, 255, 255);

inline QImage FaceImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kFace);
    return image;
}

// Canvas on an image with the sheet font, as the view gives its painter.
class SheetCanvas {
public:
    SheetCanvas(int width, int height) : image_(FaceImage(width, height)) {}
    QPainter& Begin() {
        painter_.begin(&image_);
        painter_.setFont(SheetFont());
        return painter_;
    }
    const QImage& End() {
        painter_.end();
        return image_;
    }

private:
    QImage image_;
    QPainter painter_;
};

inline std::string Describe(QRgb rgb) {
    return "(" + std::to_string(qRed(rgb)) + "," + std::to_string(qGreen(rgb)) + "," +
           std::to_string(qBlue(rgb)) + ")";
}

inline ::testing::AssertionResult PixelIs(const QImage& image, int x, int y, QRgb expected) {
    const QRgb actual = image.pixel(x, y) | 0xff000000u;
    if (actual == (expected | 0xff000000u))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is "
                                         << Describe(actual) << ", expected " << Describe(expected);
}

// Number of pixels of the colour inside the rectangle.
inline int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if ((image.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u))
                ++count;
        }
    }
    return count;
}

}  // namespace vornlet::test
