#pragma once
// Reading rendered pixels as a reader would: the face behind a widget's
// drawing and how far its text stands out of it (WCAG contrast ratio,
// 1 = invisible, 21 = black on white; 4.5 reads as body text).
//
//   const QRgb face = faceColour(shot, rect);
//   QVERIFY(textContrast(shot, rect) >= 4.5);

#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// The most frequent colour inside r: the face behind a widget's drawing.
inline QRgb faceColour(const QImage &image, const QRect &r)
{
    QHash<QRgb, int> counts;
    const QRect area = r.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

inline double relativeLuminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The contrast of the strongest pixel inside r against the face: the core of
// the text strokes, not their antialiased edges.
inline double textContrast(const QImage &image, const QRect &r)
{
    const QRgb face = faceColour(image, r);
    const QRect area = r.intersected(image.rect());
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, contrastRatio(image.pixel(x, y), face));
    return best;
}

// The largest difference of one colour channel between two images of one
// size (255 when the sizes differ).
inline int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
