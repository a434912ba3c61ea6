/*
 * Works out the interface scale, font sizes and screen choice from plain arguments.
 */
#include "device/DisplayScale.h"

#include <algorithm>
#include <cmath>

float g_uiScale = 1.0f;

float computeUiScale(double logicalDpi, int availableWidth, int availableHeight, double pixelRatio)
{
    if (pixelRatio > 1.0 && logicalDpi < kDesignDpi)
        logicalDpi = kDesignDpi;
    float s = float(logicalDpi / kDesignDpi);
    // An infinite scale would never shrink in the loop below, and NaN would pass through to the
    // caller.
    if (!std::isfinite(s))
        return kMinUiScale;
    // At 96 DPI on 1920 x 1080 the height decides: 0.85 needs about 1124 pixels, so the result is
    // about 0.8.
    while (s > kMinUiScale && (kDesignWidth * s >= availableWidth || kDesignHeight * s >= availableHeight))
        s -= kScaleStep;
    return s < kMinUiScale ? kMinUiScale : s;
}

int scaledFontPixels(int designPixels, float s)
{
    const long scaled = std::lround(double(designPixels) * double(s));
    // At scale 0.5 a 12-pixel font stops at 9, a 7-pixel one stays 7.
    const long floor = designPixels < kMinFontPixels ? designPixels : kMinFontPixels;
    return int(std::max({scaled, floor, 1L}));
}

int chooseScreenIndex(int storedIndex, int screenCount, int primaryIndex)
{
    if (storedIndex >= 0 && storedIndex < screenCount)
        return storedIndex;
    for (int i = 0; i < screenCount; ++i) {
        if (i != primaryIndex)
            return i;
    }
    return screenCount > 0 ? primaryIndex : -1;
}
