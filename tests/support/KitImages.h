#pragma once
// Solid test images written into a temporary folder, so kit tests do not
// depend on what a theme paints.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

class KitImages
{
public:
    // Path (without extension, as themes name images) of a w x h image in colour.
    QString make(const QString &name, int w, int h, const QColor &colour)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    // A w x h face as the themes paint their active buttons: a vertical
    // gradient from top to bottom inside a ring of ringWidth px in ring.
    QString makeFace(const QString &name, int w, int h, const QColor &top, const QColor &bottom,
                     const QColor &ring, int ringWidth)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(ring);
        QPainter painter(&image);
        QLinearGradient gradient(0, ringWidth, 0, h - ringWidth);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter.fillRect(QRect(ringWidth, ringWidth, w - 2 * ringWidth, h - 2 * ringWidth), gradient);
        painter.end();
        const QString path = m_dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

private:
    QTemporaryDir m_dir;
};

// Colour of the widget's pixel at p as it paints now.
inline QColor pixelAt(QWidget &w, const QPoint &p)
{
    return w.grab().toImage().pixelColor(p);
}
