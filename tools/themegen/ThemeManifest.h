#pragma once
// The theme image manifest: one tab-separated row per painted layer.
//
//   path  width  height  state  theme  shape  fill  caption
//
// path     image path inside the theme folder, without extension
// width    canvas size of the image; "-" on the later layers of an image
// height
// state    normal | hover | pressed | checked | disabled | -  (tints the fill)
// theme    Default | GrayTheme | *  (both) | Desktop  (painted for the desktop,
//          installed beside the program and not compiled into it)
// shape    rect | roundrect[:radius] | circle | triangle[:0|90|180|270] | cross | text,
//          optionally @x,y,w,h (default: the whole canvas); a triangle points
//          up, right, down or left (clockwise degrees from up); a cross is
//          the box's two diagonals, stroked with the border
// fill     none | colour | colour>colour[>...] (vertical gradient),
//          optionally |border-colour[:width]; colours #RRGGBB or #AARRGGBB
// caption  text painted centred in the shape, "-" for none
//
// Consecutive rows with the same theme and path are layers of one image.
// Blank lines and lines starting with '#' are ignored.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct ManifestLayer
{
    QString shape;          // rect, roundrect, circle, triangle, cross, text
    double radius = -1;     // roundrect corner (< 0 picks one from the size); triangle direction
    QRect area;             // null: the whole canvas
    QList<QColor> fill;     // empty: no fill; more than one: gradient
    QColor border;          // invalid: no border
    double borderWidth = 1;
    QString state;
    QString caption;
};

struct ManifestImage
{
    QString theme;
    QString path;
    int width = 0;
    int height = 0;
    QList<ManifestLayer> layers;
    int line = 0;           // manifest line of the first row
};

class ThemeManifest
{
public:
    // The known theme folders, in resource order.
    static const QStringList &themes();
    // The folder of the images the desktop shows for the program (its icon).
    static const QString &desktopFolder();

    // Parses the manifest text; on failure returns false and sets error.
    bool parse(const QString &text, QString *error);

    const QList<ManifestImage> &images() const { return m_images; }

private:
    bool parseRow(const QStringList &cells, int line, QString *error);

    QList<ManifestImage> m_images;
};
