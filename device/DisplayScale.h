#pragma once
// The interface scale: every pixel, font and image size is multiplied by
// g_uiScale. Start-up fixes it once from the chosen screen.

// 1.0 until start-up computes it; widget tests set it themselves.
extern float g_uiScale;

// Design size of the main window.
constexpr int kDesignWidth = 2258;
constexpr int kDesignHeight = 1322;
constexpr float kScaleStep = 0.05f;
// The DPI the design sizes are drawn for: scale 1.
constexpr double kDesignDpi = 96.0;
// Smallest scale handed out, so an empty or tiny screen area never gives a
// zero or negative size.
constexpr float kMinUiScale = 0.1f;

// A design pixel size at the interface scale, cut to whole pixels.
inline int scaled(int designPixels) { return int(designPixels * g_uiScale); }

// Smallest font a scaled text gets: below it text is not read at a glance.
// Fonts stop shrinking there while the rest of the layout scales on.
constexpr int kMinFontPixels = 9;

// A design font pixel size at scale s: scaled and rounded, but not below
// kMinFontPixels (nor below 1); a design size already under the floor is
// kept as designed.
int scaledFontPixels(int designPixels, float s);

// dpi / 96, stepped down by kScaleStep until the design size fits strictly
// inside the available area. pixelRatio is the screen's device pixel ratio:
// where Qt scales the screen (above 1) the logical DPI counts as at least
// 96, since Qt divides the DPI by its per-screen factor and a desktop that
// asks for the factor alone (QT_SCREEN_SCALE_FACTORS at 96 dpi) would get
// the window at a fraction of the size it asked for.
float computeUiScale(double logicalDpi, int availableWidth, int availableHeight, double pixelRatio = 1.0);

// The stored screen index when it names a screen; otherwise the first
// non-primary screen, or the primary one when it is alone. -1 without screens.
int chooseScreenIndex(int storedIndex, int screenCount, int primaryIndex);
