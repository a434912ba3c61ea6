#pragma once
// The theme service: compiled-in themes, their style sheets scaled by the
// display scale, the image folders every widget loads from, and the shared
// image scaling.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// One row per theme: number, folder, display name, thumbnail path.
extern const QList<QStringList> g_themeList;

// Set by applyTheme; ":/Theme/" and empty groups before the first call.
extern QString g_themeDir;
extern QString g_themePublicDir;
extern QString g_themeOutputDir;
extern QString g_themeInputDir;
extern QString g_themeButtonDir;

// Curve colour per channel index; 24..35 repeat 0..11.
extern const QStringList g_channelColours;

// Lowest contrast a text keeps against what is behind it.
constexpr double kReadableTextContrast = 4.5;
// For the smallest captions, whose thin strokes come out lighter than drawn.
constexpr double kSmallTextContrast = 7.0;

// Below 16 px the stems of antialiased glyphs no longer fill whole pixels:
// the fullest pixel of the thinnest stroke shows this share of the text's
// colour over the face (read off X11 captures: 0.82 at 9 px, 0.91 at 12 px,
// 0.96 at 14 px, 1 from 16 px).
constexpr double kStrokeCoverageBelow10Px = 0.8;
constexpr double kStrokeCoverageBelow16Px = 0.9;
// Qt blends antialiased glyphs into an opaque surface with this gamma.
constexpr double kGlyphBlendGamma = 1.7;

// Share of its colour the thinnest stroke of a text of that pixel size shows.
double strokeCoverage(int fontPixels);
// What a stroke of colour covering that share of a pixel shows on background.
QColor strokeColour(const QColor &colour, const QColor &background, double coverage);

// Contrast of two opaque colours by relative luminance: 1 for one colour,
// 21 for black on white.
double luminanceContrast(const QColor &a, const QColor &b);
// The colour as text on background: its own when it already reads at
// contrast, else the same hue and saturation with the least lightness change
// that does (black or white when none does).
QColor readableTextColour(const QColor &colour, const QColor &background,
                          double contrast = kReadableTextContrast);
// The same for a text drawn in font: its thinnest strokes (strokeCoverage)
// read at contrast too.
QColor readableTextColour(const QColor &colour, const QColor &background, const QFont &font,
                          double contrast = kReadableTextContrast);

// The caption of a button under the pointer whose hover face is the gray
// theme's light one (#c9ccd1 lit by the hover tint): white as on the dark
// theme's hover faces, in the gray theme white darkened until its thinnest
// strokes read at 9 px.
QColor lightHoverCaption();

// The main window's body below its top bar, which shows wherever no page
// paints (the gaps of the EQ pages' strip rows among them).
QColor windowBodyColour();

// Loads the theme with that number; a number without a row changes nothing.
void applyTheme(int themeNumber);

// Every "<digits>px" of the text with the digits multiplied by scale and
// rounded half away from zero; font sizes (font and font-size values) stop
// shrinking at kMinFontPixels. The text is returned unchanged at exactly 1.0.
QString scaleStyleSheetPixels(const QString &styleSheet, double scale);

// Every scaled theme image is made at this pixel ratio, the screens'
// highest: where Qt scales the window (QT_SCALE_FACTOR and its kin) its
// pixels are not doubled. 1 where Qt does not scale.
qreal themeImageRatio();
// A pixmap's size in the window's pixels: its own size over its pixel ratio.
// Every size taken from a scaled theme image is this one.
QSize logicalSize(const QPixmap &pixmap);

// The image at path scaled by g_uiScale; a null image for an empty path.
// Shown larger than painted, it is made from the theme's painting at twice
// the size ("<path>@2x"), so it stays sharp.
QPixmap scalePixmap(const QString &path);
// The image at path fitted into size (window pixels), smooth; from the
// twice-sized painting where Qt scales or the scale is above 1 and it is
// shown larger than painted (at scale 1 from the image, as it always was).
QPixmap scalePixmap(const QString &path, const QSize &size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

// trunc(width x g_uiScale) by trunc(height x g_uiScale), smooth, aspect kept.
QPixmap scaledByUi(const QPixmap &pixmap);
// The image fitted into size (smooth, aspect kept unless told otherwise);
// null when it is null.
QPixmap scaledToSize(const QPixmap &pixmap, const QSize &size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
