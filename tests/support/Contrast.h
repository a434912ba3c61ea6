#pragma once
// Reading rendered pixels as a reader would: the face behind a widget's
// drawing and how far its text stands out of it (WCAG contrast ratio,
// 1 = invisible, 21 = black on white; 4.5 reads as body text).
//
//   const QRgb face = faceColour(shot, rect);
//   QVERIFY(textContrast(shot, rect) >= 4.5);
//   const TextReading read = readText(shot, glyphs, glyphs.adjusted(-2, -2, 2, 2));

#include <QHash>
#include <QImage>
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

// A text as a reader sees it: the colour of its strokes, the face directly
// behind them and how far the two stand apart (1 when nothing stands out).
struct TextReading
{
    QRgb text = 0;
    QRgb face = 0;
    double ratio = 1.0;
};

// A pixel that stands out of its face, with how far.
struct DrawnPixel {
    double ratio;
    QRgb colour;
    QRgb face;
};

// Of the pixels drawn, the quarter that stands out most are the cores of
// the strokes (their antialiased edges rank lower): the colour most of them
// share is the text's, so a stray pixel of another colour cannot decide it.
// Ranks drawn strongest first and gives that colour and the quarter's size.
inline QRgb strongestColour(QVector<DrawnPixel> &ranked, int *strongest)
{
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const DrawnPixel &a, const DrawnPixel &b) { return a.ratio > b.ratio; });
    *strongest = qMax(1, (ranked.size() + 3) / 4);
    QHash<QRgb, int> counts;
    QRgb text = ranked.first().colour;
    int most = 0;
    for (int i = 0; i < *strongest; ++i) {
        const int n = ++counts[ranked.at(i).colour];
        if (n > most) {   // ties go to the colour that got there first, the stronger
            most = n;
            text = ranked.at(i).colour;
        }
    }
    return text;
}

// Reads the text whose glyphs lie inside ink, on the face around it inside
// band (ink itself when band is null).
// The face of a row is the colour that fills more than half of the band's
// row: on a gradient face each row has its own, and a tight button's border
// ring and rows would otherwise outnumber the face right behind the strokes.
// A row the strokes fill takes the face of the nearest row of the glyphs
// that has one (else of the band, else the band's most frequent colour).
// Of the pixels that stand out of their row's face, the quarter that stands
// out most are the cores of the strokes (their antialiased edges rank
// lower), and the colour most of them share is the text's; a stray pixel of
// another colour cannot decide it. That colour is read against the lightest
// or darkest row face it stands on, the worst.
inline TextReading readText(const QImage &image, const QRect &ink, const QRect &band = QRect())
{
    const QRect around = (band.isNull() ? ink : band.united(ink)).intersected(image.rect());
    const QRect glyphs = ink.intersected(around);
    TextReading reading;
    if (glyphs.isEmpty())
        return reading;
    const QRgb fallback = faceColour(image, around);
    reading.face = reading.text = fallback;
    QVector<QRgb> rowFaces(around.height());
    QVector<bool> faced(around.height(), false);
    for (int y = around.top(); y <= around.bottom(); ++y) {
        QHash<QRgb, int> row;
        for (int x = around.left(); x <= around.right(); ++x)
            ++row[image.pixel(x, y) & 0xFFFFFF];
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.value() * 2 > around.width()) {
                rowFaces[y - around.top()] = it.key();
                faced[y - around.top()] = true;
            }
    }
    // A glyph row the strokes fill more than half of reads them as its face:
    // a row face that stands apart from the glyph rows' middle face by 2:1
    // (a gradient's rows differ far less) and is drawn in the other glyph
    // rows as well is the strokes' colour, no face.
    QVector<QRgb> glyphFaces;
    QHash<QRgb, int> drawnElsewhere;
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
        const bool hasFace = faced[y - around.top()];
        if (hasFace)
            glyphFaces << rowFaces[y - around.top()];
        for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (!hasFace || p != rowFaces[y - around.top()])
                ++drawnElsewhere[p];
        }
    }
    if (!glyphFaces.isEmpty()) {
        std::sort(glyphFaces.begin(), glyphFaces.end(),
                  [](QRgb a, QRgb b) { return relativeLuminance(a) < relativeLuminance(b); });
        const QRgb middle = glyphFaces.at(glyphFaces.size() / 2);
        const int stroke = qMax(3, glyphs.width() / 4);
        for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
            const QRgb f = rowFaces[y - around.top()];
            if (faced[y - around.top()] && contrastRatio(f, middle) > 2.0 && drawnElsewhere.value(f) >= stroke)
                faced[y - around.top()] = false;
        }
    }
    const auto nearestFace = [&](int y, int top, int bottom, QRgb *face) {
        for (int d = 0; d <= bottom - top; ++d)
            for (int at : {y - d, y + d})
                if (at >= top && at <= bottom && faced[at - around.top()]) {
                    *face = rowFaces[at - around.top()];
                    return true;
                }
        return false;
    };
    QVector<DrawnPixel> drawn;
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
        QRgb rowFace = fallback;
        if (!nearestFace(y, glyphs.top(), glyphs.bottom(), &rowFace))
            nearestFace(y, around.top(), around.bottom(), &rowFace);
        for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            const int apart = std::max({qAbs(qRed(p) - qRed(rowFace)), qAbs(qGreen(p) - qGreen(rowFace)),
                                        qAbs(qBlue(p) - qBlue(rowFace))});
            if (apart > 8)
                drawn.append({contrastRatio(p, rowFace), p, rowFace});
        }
    }
    if (drawn.isEmpty())
        return reading;
    int strongest = 0;
    const QRgb text = strongestColour(drawn, &strongest);
    reading.text = text;
    reading.ratio = 21.0;
    for (int i = 0; i < strongest; ++i)
        if (drawn.at(i).colour == text && drawn.at(i).ratio < reading.ratio) {
            reading.ratio = drawn.at(i).ratio;
            reading.face = drawn.at(i).face;
        }
    return reading;
}

// Reads a text from its own glyphs only. mask holds their coverage (alpha)
// as the text's widget draws them, its top left at origin in image; clip
// bounds what is read (the widget on the image). The face of a row is the
// colour that fills more than half of what the row shows around the glyphs
// (2 px beyond them inside clip), the glyphs' own pixels left out; a row
// the glyphs all but fill (three quarters and more), or without such a
// colour, takes the face of the nearest row that has one (else the most
// frequent colour around the glyphs). The strokes are the pixels the glyphs cover
// wholly: a line, lamp or handle drawn behind a text shows there only where
// the glyphs lie over it, painted over by them. Of the strokes, the quarter
// that stands out most decides the text's colour (the colour most of them
// share), read against the face of every stroke of that colour, the worst.
// Where a style rounds the text's place a pixel or two off the mask's, the
// mask moves to where its middle stroke stands out of its face most (a text
// that stands out nowhere stays where it is and reads as faint as it is).
inline TextReading readGlyphs(const QImage &image, const QImage &mask, const QPoint &origin, const QRect &clip)
{
    TextReading reading;
    const QRect area = clip.intersected(image.rect());
    QRect glyphBox;
    int fullest = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (const int a = qAlpha(mask.pixel(x, y))) {
                glyphBox |= QRect(x, y, 1, 1);
                fullest = qMax(fullest, a);
            }
    if (fullest == 0 || area.isEmpty())
        return reading;
    // Small glyphs may cover no pixel wholly: their fullest ones are the strokes.
    const int whole = qMin(224, fullest * 7 / 8);
    QVector<QPoint> strokes;
    for (int y = glyphBox.top(); y <= glyphBox.bottom(); ++y)
        for (int x = glyphBox.left(); x <= glyphBox.right(); ++x)
            if (qAlpha(mask.pixel(x, y)) >= whole)
                strokes << QPoint(x, y);
    constexpr int kShift = 2;
    const QRect band = glyphBox.translated(origin).adjusted(-kShift - 2, -kShift - 2, kShift + 2, kShift + 2).intersected(area);
    if (band.isEmpty())
        return reading;
    const auto covered = [&](int x, int y, const QPoint &at) {
        const QPoint m(x - at.x(), y - at.y());
        return mask.rect().contains(m) && qAlpha(mask.pixel(m)) > 0;
    };
    QVector<QRgb> rowFaces(band.height());
    QVector<bool> faced(band.height());
    QRgb fallback = 0;
    const auto findFaces = [&](const QPoint &at) {
        QHash<QRgb, int> all;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            QHash<QRgb, int> row;
            int shown = 0;
            for (int x = band.left(); x <= band.right(); ++x)
                if (!covered(x, y, at)) {
                    ++shown;
                    ++row[image.pixel(x, y) & 0xFFFFFF];
                    ++all[image.pixel(x, y) & 0xFFFFFF];
                }
            faced[y - band.top()] = false;
            // A row the glyphs all but fill shows little more than a border.
            if (shown * 4 < band.width())
                continue;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                if (it.value() * 2 > shown) {
                    rowFaces[y - band.top()] = it.key();
                    faced[y - band.top()] = true;
                }
        }
        fallback = faceColour(image, band);
        int most = 0;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it.value() > most || (it.value() == most && it.key() < fallback)) {
                most = it.value();
                fallback = it.key();
            }
    };
    const auto faceOf = [&](int y) {
        for (int d = 0; d < band.height(); ++d)
            for (int at : {y - d, y + d})
                if (at >= band.top() && at <= band.bottom() && faced[at - band.top()])
                    return rowFaces[at - band.top()];
        return fallback;
    };
    const auto apart = [](QRgb p, QRgb f) {
        return std::max({qAbs(qRed(p) - qRed(f)), qAbs(qGreen(p) - qGreen(f)), qAbs(qBlue(p) - qBlue(f))});
    };
    findFaces(origin);
    // The place where the middle stroke stands out most: a line or lamp
    // under fewer than half of the strokes cannot move it.
    QPoint at = origin;
    int best = 8;
    QVector<int> standing(strokes.size());
    for (int d = 0; d <= 2 * kShift; ++d)   // nearer places first: they win ties
        for (int dy = -kShift; dy <= kShift; ++dy)
            for (int dx = -kShift; dx <= kShift; ++dx) {
                if (qAbs(dx) + qAbs(dy) != d)
                    continue;
                const QPoint shifted = origin + QPoint(dx, dy);
                for (int i = 0; i < strokes.size(); ++i) {
                    const QPoint p = strokes.at(i) + shifted;
                    standing[i] = area.contains(p) ? apart(image.pixel(p) & 0xFFFFFF, faceOf(p.y())) : 0;
                }
                std::nth_element(standing.begin(), standing.begin() + standing.size() / 2, standing.end());
                const int middle = standing.at(standing.size() / 2);
                if (middle > best) {
                    best = middle;
                    at = shifted;
                }
            }
    if (at != origin)
        findFaces(at);
    QVector<DrawnPixel> drawn;
    for (const QPoint &s : qAsConst(strokes)) {
        const QPoint p = s + at;
        if (!area.contains(p))
            continue;
        const QRgb colour = image.pixel(p) & 0xFFFFFF;
        const QRgb face = faceOf(p.y());
        drawn.append({contrastRatio(colour, face), colour, face});
    }
    if (drawn.isEmpty())
        return reading;
    QVector<DrawnPixel> ranked = drawn;
    int strongest = 0;
    const QRgb text = strongestColour(ranked, &strongest);
    reading.text = text;
    reading.ratio = 22.0;
    for (const DrawnPixel &d : qAsConst(drawn))
        if (d.colour == text && d.ratio < reading.ratio) {
            reading.ratio = d.ratio;
            reading.face = d.face;
        }
    return reading;
}

// How far the text inside r stands out of the face behind it (readText).
inline double textContrast(const QImage &image, const QRect &r)
{
    return readText(image, r).ratio;
}

// A text cut to fit reads "WORDS…": its strokes start tall at the left and
// end in the ellipsis's dots on the baseline at the right. The ink is every
// pixel inside area (clear of a face's border) that stands out of face by
// 1.5:1, rows in skipRows left out (a line drawn across the text). Empty
// when so, else what is wrong.
inline QString inkEndsInEllipsis(const QImage &shot, QRgb face, const QRect &area, const QVector<int> &skipRows = {})
{
    const QRect read = area.intersected(shot.rect());
    QVector<int> tops(shot.width(), -1), bottoms(shot.width(), -1);
    int top = shot.height(), bottom = -1;
    for (int x = read.left(); x <= read.right(); ++x)
        for (int y = read.top(); y <= read.bottom(); ++y) {
            if (skipRows.contains(y) || contrastRatio(shot.pixel(x, y), face) <= 1.5)
                continue;
            if (tops[x] < 0)
                tops[x] = y;
            bottoms[x] = y;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        if (tops[x] >= 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    if (first < 0)
        return QStringLiteral("no text shown");
    // Dots keep to the lowest third of the strokes' height.
    const int low = bottom - (bottom - top) / 3;
    const auto where = [&](int x) {
        return QStringLiteral("column %1 inked %2..%3 of %4..%5").arg(x).arg(tops[x]).arg(bottoms[x]).arg(top).arg(bottom);
    };
    if (tops[first] >= low)
        return QStringLiteral("the text starts in dots: ") + where(first);
    if (tops[last] < low)
        return QStringLiteral("the text ends in a tall stroke: ") + where(last);
    return QString();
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
