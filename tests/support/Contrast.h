#pragma once
// Reading rendered pixels as a reader would: the face behind a widget's
// drawing and how far its text stands out of it (WCAG contrast ratio,
// 1 = invisible, 21 = black on white; 4.5 reads as body text).
//
//   const QRgb face = faceColour(shot, rect);
//   QVERIFY(textContrast(shot, rect) >= 4.5);

#include <QHash>
#include <QImage>
#include <QPair>
#include <QRect>
#include <QVector>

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
        if (it.value() > most || (it.value() == most && it.key() < best)) {   // the same pick on every run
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

// The colour a text inside r is drawn in, against face: of the pixels that
// stand out of the face, the quarter that stands out most are the cores of
// the strokes (their antialiased edges rank lower), and the colour most of
// them share is the text's; a stray pixel of another colour cannot decide
// it. The face when nothing stands out.
inline QRgb textColour(const QImage &image, const QRect &r, QRgb face)
{
    const QRect area = r.intersected(image.rect());
    QVector<QPair<double, QRgb>> drawn;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            const int apart = std::max({qAbs(qRed(p) - qRed(face)), qAbs(qGreen(p) - qGreen(face)),
                                        qAbs(qBlue(p) - qBlue(face))});
            if (apart > 8)
                drawn.append({contrastRatio(p, face), p});
        }
    if (drawn.isEmpty())
        return face;
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const QPair<double, QRgb> &a, const QPair<double, QRgb> &b) { return a.first > b.first; });
    const int strongest = qMax(1, (drawn.size() + 3) / 4);
    QHash<QRgb, int> counts;
    QRgb best = drawn.first().second;
    int most = 0;
    for (int i = 0; i < strongest; ++i) {
        const int n = ++counts[drawn.at(i).second];
        if (n > most) {   // ties go to the colour that got there first, the stronger
            most = n;
            best = drawn.at(i).second;
        }
    }
    return best;
}

// How far the text inside r stands out of the face behind it. The face of a
// row is the colour that fills most of it, else the most frequent colour of
// r: on a gradient face each row has its own, and its rows would otherwise
// outnumber the strokes. The text colour is picked as textColour does, and
// read against the lightest or darkest row face it stands on, the worst.
inline double textContrast(const QImage &image, const QRect &r)
{
    const QRgb face = faceColour(image, r);
    const QRect area = r.intersected(image.rect());
    struct Drawn { double ratio; QRgb colour; QRgb face; };
    QVector<Drawn> drawn;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QHash<QRgb, int> row;
        for (int x = area.left(); x <= area.right(); ++x)
            ++row[image.pixel(x, y) & 0xFFFFFF];
        QRgb rowFace = face;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.value() * 2 > area.width())
                rowFace = it.key();
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            const int apart = std::max({qAbs(qRed(p) - qRed(rowFace)), qAbs(qGreen(p) - qGreen(rowFace)),
                                        qAbs(qBlue(p) - qBlue(rowFace))});
            if (apart > 8)
                drawn.append({contrastRatio(p, rowFace), p, rowFace});
        }
    }
    if (drawn.isEmpty())
        return 1.0;
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn &a, const Drawn &b) { return a.ratio > b.ratio; });
    const int strongest = qMax(1, (drawn.size() + 3) / 4);
    QHash<QRgb, int> counts;
    QRgb text = drawn.first().colour;
    int most = 0;
    for (int i = 0; i < strongest; ++i) {
        const int n = ++counts[drawn.at(i).colour];
        if (n > most) {
            most = n;
            text = drawn.at(i).colour;
        }
    }
    double worst = 21.0;
    for (int i = 0; i < strongest; ++i)
        if (drawn.at(i).colour == text)
            worst = qMin(worst, drawn.at(i).ratio);
    return worst;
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
