#pragma once
// Paints one manifest image into a transparent ARGB image, at its canvas
// size times ratio (the same picture with ratio times the pixels).

#include "ThemeManifest.h"

#include <QImage>

class ThemeImagePainter
{
public:
    static QImage paint(const ManifestImage &image, int ratio = 1);

private:
    static void paintLayer(class QPainter &painter, const QRect &canvas, const ManifestLayer &layer);
};
