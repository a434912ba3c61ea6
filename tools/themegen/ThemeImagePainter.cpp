/*
 * Draws a manifest image in code, layer by layer, onto a transparent canvas. paint sets up a
 * painter scaled by the pixel ratio, so paintLayer can work in manifest units throughout. For each
 * layer paintLayer builds an outline, fills and strokes it, then puts the caption on top. The
 * layer's state shifts the fill and border colours through one shared helper.
 */
#include "ThemeImagePainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// An unknown or empty state returns the colour unchanged. Disabled keeps the brightness as grey
// and halves the alpha, 255 becoming 127.
QColor tinted(const QColor &colour, const QString &state)
{
    if (state == QLatin1String("hover"))
        return colour.lighter(120);
    if (state == QLatin1String("pressed"))
        return colour.darker(125);
    if (state == QLatin1String("disabled")) {
        const int grey = qGray(colour.rgb());
        return QColor(grey, grey, grey, colour.alpha() / 2);
    }
    return colour;
}

// The single-colour case must come first, since the stop formula would divide by zero. Three
// colours land at 0, 0.5 and 1, top to bottom.
QBrush fillBrush(const ManifestLayer &layer, const QRectF &area)
{
    if (layer.fill.size() == 1)
        return tinted(layer.fill.first(), layer.state);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    for (int i = 0; i < layer.fill.size(); ++i)
        gradient.setColorAt(double(i) / (layer.fill.size() - 1), tinted(layer.fill.at(i), layer.state));
    return gradient;
}

// Light text on dark fills, dark text on light ones.
QColor captionColour(const ManifestLayer &layer)
{
    if (layer.fill.isEmpty())
        return layer.border.isValid() ? layer.border : QColor(Qt::white);
    const QColor mid = tinted(layer.fill.at(layer.fill.size() / 2), layer.state);
    return qGray(mid.rgb()) < 140 ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20);
}

} // namespace

QImage ThemeImagePainter::paint(const ManifestImage &image, int ratio)
{
    QImage result(image.width * ratio, image.height * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(ratio, ratio);
    for (const ManifestLayer &layer : image.layers)
        paintLayer(painter, QRect(0, 0, image.width, image.height), layer);
    painter.end();
    return result;
}

void ThemeImagePainter::paintLayer(QPainter &painter, const QRect &canvas, const ManifestLayer &layer)
{
    const QRect box = layer.area.isNull() ? canvas : layer.area;
    // Keep the border inside the box.
    const double inset = layer.border.isValid() ? layer.borderWidth / 2 : 0;
    // The pen is centred on the outline: with a border of 2, a box from 0 to 24 gives an outline
    // from 1 to 23.
    const QRectF area = QRectF(box).adjusted(inset, inset, -inset, -inset);

    QPainterPath path;
    if (layer.shape == QLatin1String("roundrect")) {
        // A negative radius selects the default, a quarter of the shorter side.
        const double r = layer.radius >= 0 ? layer.radius : qMin(area.width(), area.height()) / 4;
        path.addRoundedRect(area, r, r);
    } else if (layer.shape == QLatin1String("circle")) {
        path.addEllipse(area);
    } else if (layer.shape == QLatin1String("rect")) {
        path.addRect(area);
    } else if (layer.shape == QLatin1String("triangle")) {
        const QPointF c = area.center();
        QPolygonF tip;
        // For triangles, radius holds the direction in degrees; any value but 90, 180 or 270
        // points up.
        switch (qMax(0, int(layer.radius))) {
        case 90: tip << QPointF(area.right(), c.y()) << area.bottomLeft() << area.topLeft(); break;
        case 180: tip << QPointF(c.x(), area.bottom()) << area.topLeft() << area.topRight(); break;
        case 270: tip << QPointF(area.left(), c.y()) << area.topRight() << area.bottomRight(); break;
        default: tip << QPointF(c.x(), area.top()) << area.bottomRight() << area.bottomLeft(); break;
        }
        path.addPolygon(tip);
        // addPolygon leaves the path open, so without this the border would lack its third side.
        path.closeSubpath();
    } else if (layer.shape == QLatin1String("cross")) {
        // Two open lines enclose no area, so a cross shows only with a border.
        path.moveTo(area.topLeft());
        path.lineTo(area.bottomRight());
        path.moveTo(area.topRight());
        path.lineTo(area.bottomLeft());
    }

    // An unknown shape leaves the path empty, but its caption is still drawn.
    if (!path.isEmpty()) {
        painter.setPen(layer.border.isValid()
                           ? QPen(tinted(layer.border, layer.state), layer.borderWidth)
                           : QPen(Qt::NoPen));
        painter.setBrush(layer.fill.isEmpty() ? QBrush(Qt::NoBrush) : fillBrush(layer, area));
        painter.drawPath(path);
    }

    if (!layer.caption.isEmpty()) {
        QFont font;
        font.setPixelSize(qMax(6, int(box.height() * 0.42)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(captionColour(layer));
        painter.drawText(box, Qt::AlignCenter, layer.caption);
    }
}
