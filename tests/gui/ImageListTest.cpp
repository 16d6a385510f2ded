// The pictures of ImageList1: every index the controls use shows something, the others are
// empty, and the pictures that the tables give colours to have them.
#include <gtest/gtest.h>
#include <QSet>
#include <vector>

#include "gui/view/ImageList.h"

namespace vornlet {
namespace {

// The list decides both ways: an index in range that is left out here, such as 4 or 13, must have
// a picture without a single opaque pixel.
const std::vector<int> kUsed = {0,  1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 15, 16, 17, 28, 29,
                                30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};

// A null image has no width or height, so it counts 0 for any test.
int CountWhere(const QImage& image, const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool Opaque(QRgb rgb) {
    return qAlpha(rgb) == 255;
}
// All limits must hold together: opaque (200, 30, 30) counts, (200, 80, 30) does not.
bool Reddish(QRgb rgb) {
    return Opaque(rgb) && qRed(rgb) > 180 && qGreen(rgb) < 60 && qBlue(rgb) < 60;
}

TEST(ImageList, UsedIndicesShowAPictureOthersNone) {
    for (int index = 0; index < ImageListCount; ++index) {
        const QImage& picture = ImageList1Picture(index);
        ASSERT_EQ(picture.size(), QSize(16, 16)) << index;
        const bool used = std::find(kUsed.begin(), kUsed.end(), index) != kUsed.end();
        EXPECT_EQ(CountWhere(picture, Opaque) > 0, used) << "index " << index;
    }
    // The first index past either end gives a null image, unlike an unused index in range, which
    // still gives 16 x 16 pixels.
    EXPECT_TRUE(ImageList1Picture(-1).isNull());
    EXPECT_TRUE(ImageList1Picture(ImageListCount).isNull());
    EXPECT_FALSE(ImageList1(16).isNull());
}

TEST(ImageList, PicturesAreDistinct) {
    QSet<QByteArray> seen;
    for (const int index : kUsed) {
        const QImage& picture = ImageList1Picture(index);
        // This constructor copies the pixels, so the set compares contents and does not depend on
        // the picture's buffer.
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()),
                               static_cast<int>(picture.sizeInBytes()));
        EXPECT_FALSE(seen.contains(bytes)) << "index " << index << " repeats a picture";
        seen.insert(bytes);
    }
}

TEST(ImageList, ColoursNamedByTheirPurpose) {
    for (const int index : {16, 17, 36, 37, 38, 39, 40, 41, 42}) {
        EXPECT_GT(CountWhere(ImageList1Picture(index), Reddish), 3) << "red in " << index;
    }
    EXPECT_GT(CountWhere(ImageList1Picture(35), Reddish), 3) << "lamps";
    // qRgb sets alpha to 255, so transparent white is not counted. A picture has 256 pixels, and
    // more than 100 of them must match.
    const auto white = [](QRgb rgb) { return rgb == qRgb(255, 255, 255); };
    EXPECT_GT(CountWhere(ImageList1Picture(0), white), 100);
    const auto yellow = [](QRgb rgb) {
        return Opaque(rgb) && qRed(rgb) > 200 && qGreen(rgb) > 200 && qBlue(rgb) < 160;
    };
    EXPECT_GT(CountWhere(ImageList1Picture(43), yellow), 100);
}

}  // namespace
}  // namespace vornlet
