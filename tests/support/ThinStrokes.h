#pragma once
// A small text as X11 shows it. There the stems of antialiased glyphs
// straddle pixels, so the fullest pixel of a thin stroke shows only part of
// the text's colour; offscreen grabs draw the same stems whole. A test reads
// the colour a grab shows and thins it as X11 does:
//
//   const QColor seen = x11Stroke(textColourOfTheGrab, face, font);
//   QVERIFY(luminanceContrast(seen, face) >= 4.5);
//
// The shares are the least ones read off Xvfb captures of the output, input
// and mixer pages in both themes and languages, 1366x768 to 2560x1440
// (ScreenChecks), by the font's pixel size.

#include "app/ThemeManager.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>

inline double x11StrokeCoverage(int fontPixels)
{
    switch (fontPixels) {
    case 10: return 0.97;
    case 11: return 1.0;
    case 12: return 0.91;
    case 13: return 1.0;
    case 14: return 0.96;
    case 15: return 1.0;
    default: return fontPixels < 10 ? 0.81 : 1.0;
    }
}

inline int fontPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

inline QColor x11Stroke(const QColor &colour, const QColor &face, int pixels)
{
    return strokeColour(colour, face, x11StrokeCoverage(pixels));
}

// A bold stem is over a pixel wide: its core shows the whole colour.
inline QColor x11Stroke(const QColor &colour, const QColor &face, const QFont &font)
{
    return font.weight() >= QFont::DemiBold ? colour : x11Stroke(colour, face, fontPixels(font));
}
