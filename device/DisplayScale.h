#pragma once
// The interface scale: every pixel, font and image size is multiplied by
// g_uiScale. Start-up fixes it once from the chosen screen.

// 1.0 until start-up computes it; widget tests set it themselves.
extern float g_uiScale;

// Design size of the main window.
constexpr int kDesignWidth = 2258;
constexpr int kDesignHeight = 1322;
constexpr float kScaleStep = 0.05f;
// Smallest scale handed out, so an empty or tiny screen area never gives a
// zero or negative size.
constexpr float kMinUiScale = 0.1f;

// Smallest font a scaled text gets: below it text is not read at a glance.
// Fonts stop shrinking there while the rest of the layout scales on.
constexpr int kMinFontPixels = 9;

// A design font pixel size at scale s: scaled and rounded, but not below
// kMinFontPixels (nor below 1); a design size already under the floor is
// kept as designed.
int scaledFontPixels(int designPixels, float s);

// dpi / 96, stepped down by kScaleStep until the design size fits strictly
// inside the available area.
float computeUiScale(double logicalDpi, int availableWidth, int availableHeight);

// The stored screen index when it names a screen; otherwise the first
// non-primary screen, or the primary one when it is alone. -1 without screens.
int chooseScreenIndex(int storedIndex, int screenCount, int primaryIndex);
