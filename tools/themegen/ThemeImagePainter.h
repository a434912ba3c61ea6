#pragma once
// Paints one manifest image into a transparent ARGB image.

#include "ThemeManifest.h"

#include <QImage>

class ThemeImagePainter
{
public:
    static QImage paint(const ManifestImage &image);

private:
    static void paintLayer(class QPainter &painter, const QRect &canvas, const ManifestLayer &layer);
};
