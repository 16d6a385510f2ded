// The pictures of ImageList1 as data: each one a list of drawing steps (lines, rectangles,
// polygons, arcs, texts) with their pens and brushes, drawn by one small interpreter on a
// transparent 16 x 16 image.
#include "gui/view/ImageList.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace vornlet {
namespace {

// Draws small toolbar pictures from a table of steps and keeps the results for the run of the
// program. Pictures() holds the table; Render finds the entries for an index and passes their
// steps in order to Draw, which sets pen and brush and picks the drawing call by shape, so later
// steps paint over earlier ones. ImageList1Picture renders every index on its first call and
// afterwards returns references to the stored images, which ImageList1 wraps as icons. The shape
// decides how a step's numbers are read, so the list must hold at least as many as that shape
// uses.
enum class Shape {
    Lines,     // numbers: x1 y1 x2 y2 of each line in turn
    Polyline,  // numbers: x y of each point
    Polygon,   // numbers: x y of each corner; outlined with the pen, filled with the brush
    Rect,      // numbers: x y width height; outlined with the pen, filled with the brush
    Fill,      // numbers: x y width height; filled with the brush, no outline
    Arc,       // numbers: x y width height of the ellipse, start and span in degrees
    Text,      // numbers: x y width height of the box the text is centred in, pixel size
    Star,      // numbers: centre x y, corners, outer and inner radius in tenths of a pixel
    Disc,      // numbers: centre x y, radius in tenths of a pixel
};

// One step of a picture. An invalid colour means no pen or no brush.
struct Step {
    Shape shape;
    QColor pen;
    QColor brush;
    std::vector<int> numbers;
    // The two members with defaults come last, so most steps are written with four values; a text
    // step has to give the width as well to reach its text.
    int penWidth = 1;
    // Only the pointer is kept, so the characters must live as long as the table; the steps here
    // use string literals.
    const char* text = "";
};

using Steps = std::vector<Step>;

// kContactPlates and kWindow copy these colours while they are being built, and objects in one
// file are built in order of definition, so the colours must stay above them.
const QColor kInk(0, 0, 128);
const QColor kRedInk(220, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlack(Qt::black);
// A default-constructed QColor is invalid, which Draw takes as no pen or no brush.
const QColor kNone;

QRect RectAt(const std::vector<int>& n, size_t first = 0) {
    return QRect(n[first], n[first + 1], n[first + 2], n[first + 3]);
}

QPolygon PointsOf(const std::vector<int>& n) {
    QPolygon points;
    // Numbers are taken in pairs, and an odd one left at the end is ignored.
    for (size_t i = 0; i + 1 < n.size(); i += 2)
        points << QPoint(n[i], n[i + 1]);
    return points;
}

// A polygon whose corners lie alternately on an outer and an inner circle.
QPolygonF StarOf(const std::vector<int>& n) {
    // This counts outer and inner corners together and must be even, or two outer corners would
    // meet where the outline closes. For {8, 8, 16, 75, 55} the step is 22.5 degrees: corner 0
    // lies at radius 7.5, at (15.5, 8), and corner 1 at radius 5.5, near (13.1, 10.1).
    const int corners = n[2];
    QPolygonF star;
    for (int i = 0; i < corners; ++i) {
        const double angle = i * M_PI / (corners / 2.0);
        const double radius = (i % 2 == 0 ? n[3] : n[4]) / 10.0;
        star << QPointF(n[0] + radius * std::cos(angle), n[1] + radius * std::sin(angle));
    }
    return star;
}

void DrawText(QPainter& p, const Step& step) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    // A size in pixels keeps the text fitted to the 16-pixel picture whatever the screen's
    // resolution; a point size would scale with it. The colour is the pen that Draw has already
    // set.
    font.setPixelSize(step.numbers[4]);
    font.setBold(true);
    p.setFont(font);
    p.drawText(RectAt(step.numbers), Qt::AlignCenter, QString::fromLatin1(step.text));
}

void Draw(QPainter& p, const Step& step) {
    const std::vector<int>& n = step.numbers;
    // Pen and brush are both set for every step, so nothing carries over from the step before.
    p.setPen(step.pen.isValid() ? QPen(step.pen, step.penWidth) : QPen(Qt::NoPen));
    p.setBrush(step.brush.isValid() ? QBrush(step.brush) : QBrush(Qt::NoBrush));
    switch (step.shape) {
        case Shape::Lines:
            for (size_t i = 0; i + 3 < n.size(); i += 4)
                p.drawLine(n[i], n[i + 1], n[i + 2], n[i + 3]);
            break;
        case Shape::Polyline:
            p.drawPolyline(PointsOf(n));
            break;
        case Shape::Polygon:
            p.drawPolygon(PointsOf(n));
            break;
        case Shape::Rect:
            p.drawRect(RectAt(n));
            break;
        case Shape::Fill:
            p.fillRect(RectAt(n), step.brush);
            break;
        case Shape::Arc:
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // Start 100 and span 160 become 1600 and 2560 and run from 100 to 260 degrees, the
            // left side of the ellipse; start -80 gives the right side.
            p.drawArc(RectAt(n), n[4] * 16, n[5] * 16);
            break;
        case Shape::Text:
            DrawText(p, step);
            break;
        case Shape::Star:
            p.drawPolygon(StarOf(n));
            break;
        case Shape::Disc:
            // The radius is in tenths, so 22 draws a disc of radius 2.2 pixels.
            p.drawEllipse(QPointF(n[0], n[1]), n[2] / 10.0, n[2] / 10.0);
            break;
    }
}

// The order of the parts is kept, so a shared base such as kWindow goes first and the details are
// drawn over it.
Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The outline cuts the top right corner from (10, 0) to (13, 3), and the two lines close it into a
// fold.
Steps Page(const QColor& paper) {
    return {{Shape::Polygon, kBlack, paper, {2, 0, 10, 0, 13, 3, 13, 15, 2, 15}},
            {Shape::Lines, kBlack, kNone, {10, 0, 10, 3, 10, 3, 13, 3}}};
}

// The plates stand at x 5 and x 10, and the wires stop one pixel short of them, outside. The gap
// between is left for what other pictures add, such as a slash or arrows.
const Steps kContactPlates = {
    {Shape::Lines, kInk, kNone, {0, 8, 4, 8, 11, 8, 15, 8, 5, 3, 5, 13, 10, 3, 10, 13}}};

// The plates stand wider apart than in kContactPlates, at x 2 and x 13, to make room for the 10 x
// 10 text box. The table uses size 8 for signs of one character and 6 for those of two.
Steps CompareContact(const char* sign, int textSize) {
    return {{Shape::Lines, kInk, kNone, {0, 8, 2, 8, 13, 8, 15, 8, 2, 3, 2, 13, 13, 3, 13, 13}},
            {Shape::Text, kRedInk, kNone, {3, 3, 10, 10, textSize}, 1, sign}};
}

// An outline one pixel wide reaches one pixel beyond the rectangle's size, so this frame covers
// columns 0 to 15 and rows 1 to 14. A fill covers exactly its size, here columns 1 to 14, and so
// stays inside the frame.
const Steps kWindow = {{Shape::Rect, kBlack, kPaper, {0, 1, 15, 13}},
                       {Shape::Fill, kNone, QColor(0, 0, 160), {1, 2, 14, 3}}};

// Five legs on each side, at y 3, 5, 7, 9 and 11, end on the body's outline; the light mark is
// drawn last so that the body does not cover it.
Steps Chip(const QColor& body) {
    return {{Shape::Rect, kBlack, body, {3, 2, 9, 11}},
            {Shape::Lines, kBlack, kNone, {0,  3, 2,  3, 13, 3,  15, 3,  0,  5,  2,  5, 13, 5,
                                           15, 5, 0,  7, 2,  7,  13, 7,  15, 7,  0,  9, 2,  9,
                                           13, 9, 15, 9, 0,  11, 2,  11, 13, 11, 15, 11}},
            {Shape::Fill, kNone, QColor(200, 200, 200), {5, 3, 2, 2}}};
}

struct Picture {
    // Indexes may have gaps, as at 4, 5, 13, 14 and 18 to 27. One at or above ImageListCount would
    // never be rendered.
    int index;
    Steps steps;
};

// The pictures that the controls use, by index; every other index is left transparent.
const std::vector<Picture>& Pictures() {
    // Being local, the table is built on the first call, when the file's constants it copies
    // already exist.
    static const std::vector<Picture> pictures = {
        {0, Page(kPaper)},
        {1, {{Shape::Lines, kInk, kNone, {2,  0,  2,  15, 3,  0,  3, 15, 12, 0,
                                          12, 15, 13, 0,  13, 15, 4, 7,  11, 7}}}},
        {2, kContactPlates},
        {3, Join({kContactPlates, {{Shape::Lines, kInk, kNone, {4, 12, 11, 4}}}})},
        {6, {{Shape::Lines, kInk, kNone, {8, 0, 8, 15}}}},
        {7, {{Shape::Lines, kInk, kNone, {0, 8, 15, 8}}}},
        {8,
         {{Shape::Lines, kInk, kNone, {0, 8, 3, 8, 12, 8, 15, 8}},
          {Shape::Arc, kInk, kNone, {3, 2, 6, 12, 100, 160}},
          {Shape::Arc, kInk, kNone, {6, 2, 6, 12, -80, 160}}}},
        {9,
         {{Shape::Lines, kInk, kNone, {0, 8,  2, 8,  13, 8, 15, 8,  2,  2, 2,  13, 2,  2,  4,  2,
                                       2, 13, 4, 13, 13, 2, 13, 13, 11, 2, 13, 2,  11, 13, 13, 13}},
          {Shape::Text, kRedInk, kNone, {3, 4, 10, 8, 8}, 1, "S"}}},
        {10, {{Shape::Lines, kInk, kNone, {0, 8, 15, 8, 4, 13, 11, 2}}}},
        {11, Join({kContactPlates,
                   {{Shape::Lines,
                     kInk,
                     kNone,
                     {7, 4, 7, 12, 8, 4, 8, 12, 5, 10, 7, 12, 10, 10, 8, 12}}}})},
        {12,
         Join(
             {kContactPlates,
              {{Shape::Lines, kInk, kNone, {7, 4, 7, 12, 8, 4, 8, 12, 5, 6, 7, 4, 10, 6, 8, 4}}}})},
        {15,
         {{Shape::Rect, kBlack, kPaper, {0, 3, 15, 9}},
          {Shape::Text, kBlack, kNone, {1, 4, 14, 8, 7}, 1, "DEL"}}},
        {16, {{Shape::Polyline, kRedInk, kNone, {2, 8, 6, 12, 14, 3}, 2}}},
        {17, {{Shape::Lines, kRedInk, kNone, {3, 3, 12, 12, 12, 3, 3, 12}, 2}}},
        {28,
         {{Shape::Polygon, kBlack, QColor(255, 220, 100), {0, 3, 5, 3, 6, 5, 13, 5, 13, 7, 0, 7}},
          {Shape::Polygon, kBlack, QColor(240, 190, 60), {0, 14, 3, 7, 15, 7, 12, 14}}}},
        {29, Join({kWindow,
                   {{Shape::Lines, QColor(120, 70, 20), kNone, {5, 12, 10, 7}, 2},
                    {Shape::Fill, kNone, QColor(80, 80, 80), {8, 5, 5, 3}}}})},
        {30, Join({kWindow,
                   {{Shape::Fill, kNone, QColor(200, 0, 0), {3, 10, 2, 3}},
                    {Shape::Fill, kNone, QColor(0, 150, 0), {6, 8, 2, 5}},
                    {Shape::Fill, kNone, QColor(0, 0, 200), {9, 6, 2, 7}}}})},
        {31, Join({Page(kPaper),
                   {{Shape::Lines,
                     QColor(96, 96, 96),
                     kNone,
                     {4, 5, 11, 5, 4, 7, 11, 7, 4, 9, 11, 9, 4, 11, 9, 11}}}})},
        {32, Join({Page(kPaper),
                   {{Shape::Lines, kInk, kNone, {4, 4, 4,  13, 11, 4, 11, 13, 4, 8, 6, 8,
                                                 9, 8, 11, 8,  6,  6, 6,  10, 8, 6, 8, 10}}}})},
        {33, Chip(QColor(40, 40, 40))},
        {34, Chip(QColor(0, 90, 140))},
        {35,
         {{Shape::Rect, kBlack, QColor(200, 200, 200), {0, 1, 15, 13}},
          {Shape::Fill, kNone, QColor(60, 60, 60), {2, 3, 2, 2}},
          {Shape::Fill, kNone, QColor(60, 60, 60), {5, 3, 2, 2}},
          {Shape::Fill, kNone, QColor(60, 60, 60), {8, 3, 2, 2}},
          {Shape::Fill, kNone, QColor(60, 60, 60), {11, 3, 2, 2}},
          {Shape::Fill, kNone, QColor(255, 0, 0), {3, 9, 3, 3}},
          {Shape::Fill, kNone, QColor(255, 0, 0), {10, 9, 3, 3}}}},
        {36, CompareContact("=", 8)},
        {37, CompareContact(">", 8)},
        {38, CompareContact("<", 8)},
        {39, CompareContact("<>", 6)},
        {40, CompareContact("<=", 6)},
        {41, CompareContact(">=", 6)},
        {42,
         {{Shape::Lines, kRedInk, kNone, {1,  2, 1,  13, 1,  2, 4,  2, 1,  13, 4,  13,
                                          14, 2, 14, 13, 11, 2, 14, 2, 11, 13, 14, 13}},
          {Shape::Lines, kInk, kNone, {5, 6, 10, 6, 5, 9, 10, 9}}}},
        {43, Page(QColor(255, 240, 120))},
        {44,
         {{Shape::Star, kNone, QColor(96, 96, 96), {8, 8, 16, 75, 55}},
          {Shape::Disc, kNone, QColor(230, 230, 230), {8, 8, 22}}}},
        {45,
         {{Shape::Rect, kBlack, QColor(60, 60, 60), {5, 4, 7, 6}},
          {Shape::Fill, kNone, QColor(180, 180, 180), {7, 1, 1, 3}},
          {Shape::Fill, kNone, QColor(180, 180, 180), {10, 1, 1, 3}},
          {Shape::Lines, QColor(40, 40, 40), kNone, {8, 10, 8, 13, 8, 13, 2, 15}, 2}}},
    };
    return pictures;
}

QImage Render(int index) {
    QImage image(ImageListSize, ImageListSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared even for an index that has no steps.
    image.fill(Qt::transparent);
    for (const Picture& picture : Pictures()) {
        // The search goes on after a match, so two entries with the same index would be drawn over
        // each other.
        if (picture.index != index)
            continue;
        QPainter painter(&image);
        for (const Step& step : picture.steps)
            Draw(painter, step);
    }
    return image;
}

}  // namespace

const QImage& ImageList1Picture(int index) {
    // All pictures are rendered together on the first call, and the returned references stay valid
    // for the rest of the run.
    static const std::array<QImage, ImageListCount> pictures = [] {
        std::array<QImage, ImageListCount> all;
        for (int i = 0; i < ImageListCount; ++i)
            all[static_cast<size_t>(i)] = Render(i);
        return all;
    }();
    static const QImage none;
    // The test comes before the cast to size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= ImageListCount)
        return none;
    return pictures[static_cast<size_t>(index)];
}

QIcon ImageList1(int index) {
    // The pixmap is made anew on each call. An index out of range gives a null image and with it a
    // null icon.
    return QIcon(QPixmap::fromImage(ImageList1Picture(index)));
}

}  // namespace vornlet
