/*
 * Turns the manifest text into a list of images, one entry per theme and path, each holding its
 * layers in row order. parse cuts the text into rows and cells; parseRow checks the cells through
 * parseShape and parseFill, then files the layer under each theme the row names. The first bad row
 * ends the run with a numbered message. Images from the rows before it stay in the list, so
 * images() is complete only after parse returned true.
 */
#include "ThemeManifest.h"

#include <QRegularExpression>

namespace {

// Cells are compared as they stand, untrimmed and with case: "Hover" or "hover " is a bad state.
const QStringList kStates{QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("pressed"),
                          QStringLiteral("checked"), QStringLiteral("disabled"), QStringLiteral("-")};
const QStringList kShapes{QStringLiteral("rect"), QStringLiteral("roundrect"), QStringLiteral("circle"),
                          QStringLiteral("triangle"), QStringLiteral("cross"), QStringLiteral("text")};

QString at(int line, const QString &what)
{
    // The detail goes in last, so a "%1" inside quoted manifest text is not taken for a
    // placeholder.
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// An empty text gives an invalid colour and so false; *colour is overwritten either way.
bool parseColour(const QString &text, QColor *colour)
{
    *colour = QColor(text.trimmed());
    return colour->isValid();
}

bool parseShape(const QString &text, ManifestLayer *layer, int line, QString *error)
{
    // "roundrect:6@2,-1,20,10" gives radius 6 and a 20 x 10 area at (2,-1). Only x and y may be
    // negative; a minus in the radius or size fails the match.
    static const QRegularExpression re(
        QStringLiteral("^(\\w+)(?::([0-9.]+))?(?:@(-?\\d+),(-?\\d+),(\\d+),(\\d+))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || !kShapes.contains(m.captured(1))) {
        *error = at(line, QStringLiteral("bad shape '%1'").arg(text));
        return false;
    }
    layer->shape = m.captured(1);
    if (!m.captured(2).isEmpty())
        layer->radius = m.captured(2).toDouble();
    if (layer->shape == QLatin1String("triangle")) {
        // A plain "triangle" still has radius -1, which counts as 0 (up) here but is stored
        // unchanged.
        const double turn = layer->radius < 0 ? 0 : layer->radius;
        if (turn != 0 && turn != 90 && turn != 180 && turn != 270) {
            *error = at(line, QStringLiteral("triangle points at 0, 90, 180 or 270 degrees, not '%1'").arg(text));
            return false;
        }
    }
    if (!m.captured(3).isEmpty())
        layer->area = QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(),
                            m.captured(6).toInt());
    return true;
}

// "#ffffff>#000000|#ff0000:2" gives a two-colour gradient and a red border 2 wide; without ":2"
// the width stays at its default of 1.
bool parseFill(const QString &text, ManifestLayer *layer, int line, QString *error)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() > 2) {
        *error = at(line, QStringLiteral("bad fill '%1'").arg(text));
        return false;
    }
    // A layer with only a border needs "none|#ff0000": an empty part before the bar is read as a
    // colour and fails.
    if (parts.at(0) != QLatin1String("none")) {
        for (const QString &c : parts.at(0).split(QLatin1Char('>'))) {
            QColor colour;
            if (!parseColour(c, &colour)) {
                *error = at(line, QStringLiteral("bad colour '%1'").arg(c));
                return false;
            }
            layer->fill.append(colour);
        }
    }
    if (parts.size() == 2) {
        const QStringList border = parts.at(1).split(QLatin1Char(':'));
        bool ok = parseColour(border.at(0), &layer->border);
        if (ok && border.size() == 2)
            layer->borderWidth = border.at(1).toDouble(&ok);
        if (!ok || border.size() > 2 || layer->borderWidth <= 0) {
            *error = at(line, QStringLiteral("bad border '%1'").arg(parts.at(1)));
            return false;
        }
    }
    return true;
}

} // namespace

// "*" expands to these names, and main writes one resource section for each, so a name added here
// reaches both.
const QStringList &ThemeManifest::themes()
{
    static const QStringList list{QStringLiteral("Default"), QStringLiteral("GrayTheme")};
    return list;
}

// Kept out of themes(), so "*" does not cover it and main leaves its images out of the resource
// file.
const QString &ThemeManifest::desktopFolder()
{
    static const QString folder = QStringLiteral("Desktop");
    return folder;
}

bool ThemeManifest::parse(const QString &text, QString *error)
{
    m_images.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString row = lines.at(i);
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        // The '#' must be the very first character; an indented one makes the row data.
        if (row.trimmed().isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        // Empty cells are kept, so two tabs in a row still count as a column.
        const QStringList cells = row.split(QLatin1Char('\t'));
        if (cells.size() != 8) {
            *error = at(i + 1, QStringLiteral("expected 8 tab-separated columns, found %1").arg(cells.size()));
            return false;
        }
        if (!parseRow(cells, i + 1, error))
            return false;
    }
    return true;
}

bool ThemeManifest::parseRow(const QStringList &cells, int line, QString *error)
{
    const QString &path = cells.at(0);
    // main appends the suffix and ".png" itself, so a dot anywhere in the path is refused.
    if (path.isEmpty() || path.contains(QLatin1String("..")) || path.startsWith(QLatin1Char('/'))
        || path.contains(QLatin1Char('.'))) {
        *error = at(line, QStringLiteral("bad image path '%1' (relative, no extension)").arg(path));
        return false;
    }
    ManifestLayer layer;
    layer.state = cells.at(3);
    if (!kStates.contains(layer.state)) {
        *error = at(line, QStringLiteral("bad state '%1'").arg(layer.state));
        return false;
    }
    // Shape, fill and theme are all checked before m_images is touched, so a row failing here adds
    // no layer.
    if (!parseShape(cells.at(5), &layer, line, error) || !parseFill(cells.at(6), &layer, line, error))
        return false;
    layer.caption = cells.at(7) == QLatin1String("-") ? QString() : cells.at(7);

    QStringList targets;
    if (cells.at(4) == QLatin1String("*"))
        targets = themes();
    else if (themes().contains(cells.at(4)) || cells.at(4) == desktopFolder())
        targets << cells.at(4);
    else {
        *error = at(line, QStringLiteral("unknown theme '%1'").arg(cells.at(4)));
        return false;
    }

    // "-" reads as 0, so a later row must give both numbers or neither: "40" with "-" compares
    // height 0 and is refused.
    const bool sizeGiven = cells.at(1) != QLatin1String("-") || cells.at(2) != QLatin1String("-");
    bool okW = false, okH = false;
    const int width = cells.at(1).toInt(&okW);
    const int height = cells.at(2).toInt(&okH);
    for (const QString &theme : targets) {
        ManifestImage *image = nullptr;
        // Looks past the last entry because a "*" row appends one image per theme, leaving
        // Default's behind GrayTheme's. Rows of one image therefore join even with others between
        // them.
        for (int k = m_images.size() - 1; k >= 0 && !image; --k) {
            if (m_images[k].theme == theme && m_images[k].path == path)
                image = &m_images[k];
        }
        if (!image) {
            if (!okW || !okH || width <= 0 || height <= 0) {
                *error = at(line, QStringLiteral("first layer of '%1' needs a size").arg(path));
                return false;
            }
            ManifestImage fresh;
            fresh.theme = theme;
            fresh.path = path;
            fresh.width = width;
            fresh.height = height;
            fresh.line = line;
            m_images.append(fresh);
            // Taken after the append, which may move the list's elements; the pointer is not kept
            // beyond this pass.
            image = &m_images.last();
        } else if (sizeGiven && (width != image->width || height != image->height)) {
            *error = at(line, QStringLiteral("layer size differs from line %1").arg(image->line));
            return false;
        }
        image->layers.append(layer);
    }
    return true;
}
