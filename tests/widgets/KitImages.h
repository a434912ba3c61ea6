#pragma once
// Solid test images written into a temporary folder, so kit tests do not
// depend on what a theme paints.

#include <QColor>
#include <QDir>
#include <QImage>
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

private:
    QTemporaryDir m_dir;
};

// Colour of the widget's pixel at p as it paints now.
inline QColor pixelAt(QWidget &w, const QPoint &p)
{
    return w.grab().toImage().pixelColor(p);
}
