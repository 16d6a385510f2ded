// The pictures of ImageList1, each drawn on a transparent 16 x 16 image.
#include "view/ImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <array>
#include <cmath>

namespace vornlet {
namespace {

const QColor kInk(0, 0, 128);
const QColor kRedInk(220, 0, 0);
const QColor kPaper(255, 255, 255);

void Page(QPainter& p, const QColor& paper) {
    p.setPen(Qt::black);
    p.setBrush(paper);
    p.drawPolygon(QPolygon({{2, 0}, {10, 0}, {13, 3}, {13, 15}, {2, 15}}));
    p.drawLine(10, 0, 10, 3);
    p.drawLine(10, 3, 13, 3);
}

void ContactPlates(QPainter& p, const QColor& ink) {
    p.setPen(ink);
    p.drawLine(0, 8, 4, 8);
    p.drawLine(11, 8, 15, 8);
    p.drawLine(5, 3, 5, 13);
    p.drawLine(10, 3, 10, 13);
}

void Lines(QPainter& p, const QColor& ink, std::initializer_list<QLine> lines) {
    p.setPen(ink);
    for (const QLine& line : lines)
        p.drawLine(line);
}

void SmallText(QPainter& p, const QRect& box, const QString& text, const QColor& ink, int size) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(size);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

void CompareContact(QPainter& p, const QString& sign) {
    p.setPen(kInk);
    p.drawLine(0, 8, 2, 8);
    p.drawLine(13, 8, 15, 8);
    p.drawLine(2, 3, 2, 13);
    p.drawLine(13, 3, 13, 13);
    SmallText(p, QRect(3, 3, 10, 10), sign, kRedInk, sign.size() > 1 ? 6 : 8);
}

void Window(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(kPaper);
    p.drawRect(0, 1, 15, 13);
    p.fillRect(1, 2, 14, 3, QColor(0, 0, 160));
}

void Chip(QPainter& p, const QColor& body) {
    p.setPen(Qt::black);
    p.setBrush(body);
    p.drawRect(3, 2, 9, 11);
    for (int y = 3; y <= 11; y += 2) {
        p.drawLine(0, y, 2, y);
        p.drawLine(13, y, 15, y);
    }
    p.fillRect(5, 3, 2, 2, QColor(200, 200, 200));
}

void Gear(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 96, 96));
    QPolygonF teeth;
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8.0;
        const double radius = (i % 2 == 0) ? 7.5 : 5.5;
        teeth << QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
    }
    p.drawPolygon(teeth);
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
}

using Drawing = void (*)(QPainter&);

struct Picture {
    int index;
    Drawing draw;
};

// The pictures that the controls use, by index; every other index is left transparent.
const Picture kPictures[] = {
    {0, [](QPainter& p) { Page(p, kPaper); }},
    {1,
     [](QPainter& p) {
         Lines(p, kInk,
               {{2, 0, 2, 15}, {3, 0, 3, 15}, {12, 0, 12, 15}, {13, 0, 13, 15}, {4, 7, 11, 7}});
     }},
    {2, [](QPainter& p) { ContactPlates(p, kInk); }},
    {3,
     [](QPainter& p) {
         ContactPlates(p, kInk);
         Lines(p, kInk, {{4, 12, 11, 4}});
     }},
    {6,
     [](QPainter& p) {
         Lines(p, kInk, {{8, 0, 8, 15}});
     }},
    {7,
     [](QPainter& p) {
         Lines(p, kInk, {{0, 8, 15, 8}});
     }},
    {8,
     [](QPainter& p) {
         Lines(p, kInk, {{0, 8, 3, 8}, {12, 8, 15, 8}});
         p.setBrush(Qt::NoBrush);
         p.drawArc(QRect(3, 2, 6, 12), 100 * 16, 160 * 16);
         p.drawArc(QRect(6, 2, 6, 12), -80 * 16, 160 * 16);
     }},
    {9,
     [](QPainter& p) {
         Lines(p, kInk,
               {{0, 8, 2, 8},
                {13, 8, 15, 8},
                {2, 2, 2, 13},
                {2, 2, 4, 2},
                {2, 13, 4, 13},
                {13, 2, 13, 13},
                {11, 2, 13, 2},
                {11, 13, 13, 13}});
         SmallText(p, QRect(3, 4, 10, 8), QStringLiteral("S"), kRedInk, 8);
     }},
    {10,
     [](QPainter& p) {
         Lines(p, kInk, {{0, 8, 15, 8}, {4, 13, 11, 2}});
     }},
    {11,
     [](QPainter& p) {
         ContactPlates(p, kInk);
         Lines(p, kInk, {{7, 4, 7, 12}, {8, 4, 8, 12}, {5, 10, 7, 12}, {10, 10, 8, 12}});
     }},
    {12,
     [](QPainter& p) {
         ContactPlates(p, kInk);
         Lines(p, kInk, {{7, 4, 7, 12}, {8, 4, 8, 12}, {5, 6, 7, 4}, {10, 6, 8, 4}});
     }},
    {15,
     [](QPainter& p) {
         p.setPen(Qt::black);
         p.setBrush(kPaper);
         p.drawRect(0, 3, 15, 9);
         SmallText(p, QRect(1, 4, 14, 8), QStringLiteral("DEL"), Qt::black, 7);
     }},
    {16,
     [](QPainter& p) {
         p.setPen(QPen(kRedInk, 2));
         p.drawPolyline(QPolygon({{2, 8}, {6, 12}, {14, 3}}));
     }},
    {17,
     [](QPainter& p) {
         p.setPen(QPen(kRedInk, 2));
         p.drawLine(3, 3, 12, 12);
         p.drawLine(12, 3, 3, 12);
     }},
    {28,
     [](QPainter& p) {
         p.setPen(Qt::black);
         p.setBrush(QColor(255, 220, 100));
         p.drawPolygon(QPolygon({{0, 3}, {5, 3}, {6, 5}, {13, 5}, {13, 7}, {0, 7}}));
         p.setBrush(QColor(240, 190, 60));
         p.drawPolygon(QPolygon({{0, 14}, {3, 7}, {15, 7}, {12, 14}}));
     }},
    {29,
     [](QPainter& p) {
         Window(p);
         p.setPen(QPen(QColor(120, 70, 20), 2));
         p.drawLine(5, 12, 10, 7);
         p.fillRect(8, 5, 5, 3, QColor(80, 80, 80));
     }},
    {30,
     [](QPainter& p) {
         Window(p);
         p.fillRect(3, 10, 2, 3, QColor(200, 0, 0));
         p.fillRect(6, 8, 2, 5, QColor(0, 150, 0));
         p.fillRect(9, 6, 2, 7, QColor(0, 0, 200));
     }},
    {31,
     [](QPainter& p) {
         Page(p, kPaper);
         Lines(p, QColor(96, 96, 96),
               {{4, 5, 11, 5}, {4, 7, 11, 7}, {4, 9, 11, 9}, {4, 11, 9, 11}});
     }},
    {32,
     [](QPainter& p) {
         Page(p, kPaper);
         Lines(p, kInk,
               {{4, 4, 4, 13},
                {11, 4, 11, 13},
                {4, 8, 6, 8},
                {9, 8, 11, 8},
                {6, 6, 6, 10},
                {8, 6, 8, 10}});
     }},
    {33, [](QPainter& p) { Chip(p, QColor(40, 40, 40)); }},
    {34, [](QPainter& p) { Chip(p, QColor(0, 90, 140)); }},
    {35,
     [](QPainter& p) {
         p.setPen(Qt::black);
         p.setBrush(QColor(200, 200, 200));
         p.drawRect(0, 1, 15, 13);
         for (int x = 2; x <= 13; x += 3)
             p.fillRect(x, 3, 2, 2, QColor(60, 60, 60));
         p.fillRect(3, 9, 3, 3, QColor(255, 0, 0));
         p.fillRect(10, 9, 3, 3, QColor(255, 0, 0));
     }},
    {36, [](QPainter& p) { CompareContact(p, QStringLiteral("=")); }},
    {37, [](QPainter& p) { CompareContact(p, QStringLiteral(">")); }},
    {38, [](QPainter& p) { CompareContact(p, QStringLiteral("<")); }},
    {39, [](QPainter& p) { CompareContact(p, QStringLiteral("<>")); }},
    {40, [](QPainter& p) { CompareContact(p, QStringLiteral("<=")); }},
    {41, [](QPainter& p) { CompareContact(p, QStringLiteral(">=")); }},
    {42,
     [](QPainter& p) {
         Lines(p, kRedInk,
               {{1, 2, 1, 13},
                {1, 2, 4, 2},
                {1, 13, 4, 13},
                {14, 2, 14, 13},
                {11, 2, 14, 2},
                {11, 13, 14, 13}});
         Lines(p, kInk, {{5, 6, 10, 6}, {5, 9, 10, 9}});
     }},
    {43, [](QPainter& p) { Page(p, QColor(255, 240, 120)); }},
    {44, Gear},
    {45,
     [](QPainter& p) {
         p.setPen(Qt::black);
         p.setBrush(QColor(60, 60, 60));
         p.drawRect(5, 4, 7, 6);
         p.fillRect(7, 1, 1, 3, QColor(180, 180, 180));
         p.fillRect(10, 1, 1, 3, QColor(180, 180, 180));
         p.setPen(QPen(QColor(40, 40, 40), 2));
         p.drawLine(8, 10, 8, 13);
         p.drawLine(8, 13, 2, 15);
     }},
};

Drawing DrawingOf(int index) {
    for (const Picture& picture : kPictures) {
        if (picture.index == index)
            return picture.draw;
    }
    return nullptr;
}

QImage Render(int index) {
    QImage image(ImageListSize, ImageListSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (const Drawing draw = DrawingOf(index)) {
        QPainter painter(&image);
        draw(painter);
    }
    return image;
}

}  // namespace

const QImage& ImageList1Picture(int index) {
    static const std::array<QImage, ImageListCount> pictures = [] {
        std::array<QImage, ImageListCount> all;
        for (int i = 0; i < ImageListCount; ++i)
            all[static_cast<size_t>(i)] = Render(i);
        return all;
    }();
    static const QImage none;
    if (index < 0 || index >= ImageListCount)
        return none;
    return pictures[static_cast<size_t>(index)];
}

QIcon ImageList1(int index) {
    return QIcon(QPixmap::fromImage(ImageList1Picture(index)));
}

}  // namespace vornlet
