// The SVG canvas: a paint engine that maps every primitive through the painter's transform
// itself and writes the device coordinates as shortest exact decimals.
#include "paint/view/SvgCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <charconv>
#include <climits>
#include <string>

namespace vornlet {

namespace {

// The shortest decimal that reads back as the same double, never in exponent form.
std::string Number(double value) {
    // The longest fixed form of a double has fewer than 330 characters, so the buffer always has
    // room and the error code needs no look.
    char text[400];
    // Adding 0.0 turns a negative zero into a plain one, so "-0" is not written. The end comes
    // from result.ptr because to_chars writes no terminating zero.
    const auto result =
        std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

// Gives #rrggbb without the alpha, which Opacity writes as an attribute of its own.
std::string Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toStdString();
}

// Works on the bytes of the UTF-8 text. Those of a multi-byte character are 0x80 or more and pass
// the control character test because it compares them unsigned. Quotes are escaped too, since font
// names go into attribute values.
std::string Escaped(const QString& text) {
    std::string escaped;
    for (const char c : text.toStdString()) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                // XML 1.0 has no form for the other control characters.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                    escaped += c;
                break;
        }
    }
    return escaped;
}

// Starts with a blank so that calls can be chained after an element name. The value goes in as it
// is, so free text must pass through Escaped first.
std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

}  // namespace

class SvgEngine : public QPaintEngine {
public:
    // The features taken out have no output here: Paint writes a brush as one solid colour. The
    // transform features stay declared, so the painter hands over unmapped coordinates and the
    // draw methods apply state->transform() themselves.
    SvgEngine(QSize size, const QString& title)
        : QPaintEngine(QPaintEngine::AllFeatures &
                       ~(QPaintEngine::PatternBrush | QPaintEngine::PerspectiveTransform |
                         QPaintEngine::LinearGradientFill | QPaintEngine::RadialGradientFill |
                         QPaintEngine::ConicalGradientFill | QPaintEngine::PorterDuff |
                         QPaintEngine::BlendModes | QPaintEngine::RasterOpModes)),
          size_(size),
          title_(title) {}

    // The document grows in place: a tall sheet's is gigabytes, and a copy would double that.
    bool begin(QPaintDevice*) override {
        const std::string width = std::to_string(size_.width());
        const std::string height = std::to_string(size_.height());
        // A second painter on the same canvas starts a new document instead of adding to the old
        // one.
        document_.clear();
        Write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg" +
              Attribute("width", width) + Attribute("height", height) +
              Attribute("viewBox", "0 0 " + width + " " + height) +
              Attribute("xmlns", "http://www.w3.org/2000/svg") +
              Attribute("xmlns:xlink", "http://www.w3.org/1999/xlink") +
              Attribute("version", "1.2") + Attribute("baseProfile", "tiny") + ">\n<title>" +
              Escaped(title_) + "</title>\n");
        return true;
    }

    // Closes the root element that begin opened; until then the document is not well-formed.
    bool end() override {
        Write("</svg>\n");
        return true;
    }

    // Nothing is kept from a state change: the draw methods read pen, brush and transform from
    // state when they draw.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        const QTransform& transform = state->transform();
        for (int i = 0; i < count; ++i) {
            // Transform types are ordered by complexity. Up to scaling, a rectangle stays parallel
            // to the axes; a rotated or sheared one has to become a path.
            if (transform.type() > QTransform::TxScale) {
                QPainterPath path;
                path.addRect(rects[i]);
                // The path goes over unmapped because WritePath maps it; mapping it here as well
                // would apply the transform twice.
                drawPath(path);
                continue;
            }
            // With a scale of 2 and a shift of 3, a rectangle at x 10 that is 5 wide is written at
            // x 23, 10 wide.
            const QRectF rect = transform.mapRect(rects[i]);
            Write("<rect" + Attribute("x", Number(rect.x())) + Attribute("y", Number(rect.y())) +
                  Attribute("width", Number(rect.width())) +
                  Attribute("height", Number(rect.height())) + Paint(true) + "/>\n");
        }
    }

    void drawPath(const QPainterPath& path) override { WritePath(path, true); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // Without a point there is no points[0] to start from.
        if (count <= 0)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // Closing adds a line back to the first point, so a triangle is written as M, L, L, L. A
        // polyline stays open and is not filled, whatever the brush.
        if (mode != PolylineMode)
            path.closeSubpath();
        WritePath(path, mode != PolylineMode);
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QTransform& transform = state->transform();
        // Under a plain move the mapped point is written and no transform is needed. Otherwise the
        // point stays unmapped and the matrix goes into the transform attribute; doing both would
        // move the text twice.
        const bool moveOnly = transform.type() <= QTransform::TxTranslate;
        const QPointF point = moveOnly ? transform.map(at) : at;
        const QFont font = item.font();
        // pixelSize is -1 for a font set in points. Points are converted at the 96 dots per inch
        // that metric reports: 9 points give 12 pixels.
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
        std::string text = "<text" + Attribute("x", Number(point.x())) +
                           Attribute("y", Number(point.y())) +
                           Attribute("fill", Colour(state->pen().color())) +
                           Opacity("fill-opacity", state->pen().color()) +
                           Attribute("font-family", Escaped(font.family())) +
                           Attribute("font-size", Number(size)) +
                           Attribute("font-weight", std::to_string(font.weight())) +
                           Attribute("font-style", font.italic() ? "italic" : "normal");
        if (!moveOnly)
            text += Attribute("transform", Matrix(transform));
        // Without xml:space, a reader would collapse runs of blanks and drop those at the ends.
        Write(text + " xml:space=\"preserve\">" + Escaped(item.text()) + "</text>\n");
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The source is widened to whole pixels: 0.5 to 10.2 takes pixels 0 to 10.
        image.copy(source.toAlignedRect()).save(&buffer, "PNG");
        // The target stays unmapped and the matrix carries the transform, so rotation needs no
        // case of its own. The PNG is embedded as base64, which keeps the document in one piece.
        Write("<image" + Attribute("x", Number(target.x())) + Attribute("y", Number(target.y())) +
              Attribute("width", Number(target.width())) +
              Attribute("height", Number(target.height())) +
              Attribute("preserveAspectRatio", "none") +
              Attribute("transform", Matrix(state->transform())) +
              Attribute("xlink:href", "data:image/png;base64," + png.toBase64().toStdString()) +
              "/>\n");
    }

    const QByteArray& Document() const { return document_; }

private:
    void Write(const std::string& text) {
        document_.append(text.data(), static_cast<qsizetype>(text.size()));
    }

    void WritePath(const QPainterPath& path, bool filled) {
        const QPainterPath mapped = state->transform().map(path);
        std::string data;
        for (int i = 0; i < mapped.elementCount(); ++i) {
            const QPainterPath::Element e = mapped.elementAt(i);
            // Qt stores a cubic curve as one curve element and two data elements. The data
            // elements get a blank, which gives "C1,0 2,1 2,2" for one curve.
            data += e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : " ";
            data += Number(e.x) + "," + Number(e.y);
        }
        Write("<path" + Attribute("d", data) +
              Attribute("fill-rule", path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") +
              Paint(filled) + "/>\n");
    }

    // SVG takes the six numbers in this order: the x results use m11, m21 and dx, the y results
    // m12, m22 and dy.
    static std::string Matrix(const QTransform& t) {
        return "matrix(" + Number(t.m11()) + "," + Number(t.m12()) + "," + Number(t.m21()) + "," +
               Number(t.m22()) + "," + Number(t.dx()) + "," + Number(t.dy()) + ")";
    }

    // An opaque colour writes nothing, since full opacity is SVG's default.
    static std::string Opacity(const char* name, const QColor& colour) {
        return colour.alpha() == 255 ? std::string() : Attribute(name, Number(colour.alphaF()));
    }

    // The fill (where filled) and stroke of the painter's brush and pen.
    std::string Paint(bool filled) const {
        std::string paint;
        const QBrush& brush = state->brush();
        if (filled && brush.style() != Qt::NoBrush) {
            paint +=
                Attribute("fill", Colour(brush.color())) + Opacity("fill-opacity", brush.color());
        } else {
            // Has to be written out, because SVG fills a shape with black when no fill is given.
            paint += Attribute("fill", "none");
        }
        // No stroke is SVG's default.
        const QPen& pen = state->pen();
        if (pen.style() == Qt::NoPen)
            return paint;
        // Qt draws a pen of width 0 one pixel wide, while a stroke width of 0 would draw nothing
        // in SVG.
        const double width = pen.widthF() > 0 ? pen.widthF() : 1;
        paint += Attribute("stroke", Colour(pen.color())) + Opacity("stroke-opacity", pen.color()) +
                 Attribute("stroke-width", Number(width));
        return paint;
    }

    QSize size_;
    QString title_;
    QByteArray document_;
};

SvgCanvas::SvgCanvas(QSize size, const QString& title)
    : size_(size), engine_(std::make_unique<SvgEngine>(size, title)) {}

// Defined here, where SvgEngine is a complete type, as unique_ptr needs it to delete the engine.
SvgCanvas::~SvgCanvas() = default;

QPaintEngine* SvgCanvas::paintEngine() const {
    return engine_.get();
}

// QByteArray shares its data, so the returned value costs no copy of the document until one side
// changes.
QByteArray SvgCanvas::Document() const {
    return engine_->Document();
}

int SvgCanvas::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // 25.4 millimetres to the inch at 96 pixels to the inch: 708 pixels give 187.
            return qRound(size_.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / 96);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

}  // namespace vornlet
