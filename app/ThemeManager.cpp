#include "app/ThemeManager.h"

#include "app/ResourcePixmap.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>

#include <climits>
#include <cmath>

const QList<QStringList> g_themeList = {
    {QStringLiteral("0"), QStringLiteral("Default"), QStringLiteral("深色主题"),
     QStringLiteral(":/Theme/") + QStringLiteral("Default/ThumbPic")},
    {QStringLiteral("1"), QStringLiteral("GrayTheme"), QStringLiteral("灰白主题"),
     QStringLiteral(":/Theme/") + QStringLiteral("Default/ThumbPic")},
};

QString g_themeDir = QStringLiteral(":/Theme/");
QString g_themePublicDir;
QString g_themeOutputDir;
QString g_themeInputDir;
QString g_themeButtonDir;

static QStringList buildChannelColours()
{
    const QStringList first = {
        "#8a9507", "#008740", "#af5c08", "#b48777", "#a31e64", "#08669f",
        "#5c61b9", "#27aa8c", "#b9587e", "#b401ba", "#22fe8c", "#f7ff1f",
        "#1782b9", "#0066ff", "#32b7e1", "#41e5d4", "#0091ff", "#1c22ff",
        "#354fff", "#684bff", "#51b1ed", "#00419c", "#4384ff", "#09617e",
    };
    return first + first.mid(0, 12);
}

const QStringList g_channelColours = buildChannelColours();

namespace {
// The name of the property whose value holds position at, in lower case.
QString propertyAt(const QString &sheet, int at)
{
    int start = at;
    while (start > 0 && sheet.at(start - 1) != QLatin1Char(';') && sheet.at(start - 1) != QLatin1Char('{'))
        --start;
    const int colon = sheet.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > at)
        return QString();
    QString property = sheet.mid(start, colon - start);
    const int comment = property.lastIndexOf(QLatin1String("*/"));
    if (comment >= 0)
        property = property.mid(comment + 2);
    return property.trimmed().toLower();
}

bool isFontSize(const QString &property)
{
    return property == QLatin1String("font-size") || property == QLatin1String("font");
}

// border, border-width, border-top, border-left-width...; not border-radius.
bool isBorderWidth(const QString &property)
{
    return property.startsWith(QLatin1String("border")) && !property.contains(QLatin1String("radius"))
        && !property.endsWith(QLatin1String("color")) && !property.endsWith(QLatin1String("style"))
        && !property.contains(QLatin1String("image"));
}

// A 2 px line thinned to 1 px loses what it marks (a focus ring, a
// selection): borders keep at least 2 px when given that much.
constexpr qint64 kThinnestThickBorder = 2;
} // namespace

static double relativeLuminance(const QColor &c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double luminanceContrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

double strokeCoverage(int fontPixels)
{
    if (fontPixels < 10)
        return kStrokeCoverageBelow10Px;
    return fontPixels < 16 ? kStrokeCoverageBelow16Px : 1.0;
}

QColor strokeColour(const QColor &colour, const QColor &background, double coverage)
{
    if (coverage >= 1.0)
        return colour.toRgb();
    const auto blend = [coverage](double c, double b) {
        return std::pow(coverage * std::pow(c, kGlyphBlendGamma) + (1 - coverage) * std::pow(b, kGlyphBlendGamma),
                        1 / kGlyphBlendGamma);
    };
    const QColor c = colour.toRgb(), b = background.toRgb();
    return QColor::fromRgbF(blend(c.redF(), b.redF()), blend(c.greenF(), b.greenF()), blend(c.blueF(), b.blueF()));
}

static QColor readableAtCoverage(const QColor &colour, const QColor &background, double contrast, double coverage)
{
    const QColor opaque = colour.toRgb();
    const auto reads = [&](const QColor &c, double least) {
        return luminanceContrast(strokeColour(c, background, coverage), background) >= least;
    };
    if (reads(opaque, contrast))
        return opaque;
    const QColor hsl = opaque.toHsl();
    const double hue = hsl.hslHueF() < 0 ? 0.0 : hsl.hslHueF();
    const double saturation = hsl.hslSaturationF();
    const double start = hsl.lightnessF();
    // Towards black or white, whichever stands further from the background:
    // one of them always reaches the contrast of a whole pixel.
    const double end = luminanceContrast(Qt::black, background) >= luminanceContrast(Qt::white, background) ? 0.0 : 1.0;
    const auto at = [&](double lightness) { return QColor::fromHslF(hue, saturation, lightness).toRgb(); };
    // A little over the limit: antialiased faces and faces blended over
    // the page differ from the given one by a few levels.
    const double target = contrast + 0.1;
    double near = start, far = end;
    for (int i = 0; i < 40; ++i) {
        const double mid = (near + far) / 2;
        if (reads(at(mid), target))
            far = mid;
        else
            near = mid;
    }
    return at(far);
}

QColor readableTextColour(const QColor &colour, const QColor &background, double contrast)
{
    return readableAtCoverage(colour, background, contrast, 1.0);
}

QColor readableTextColour(const QColor &colour, const QColor &background, const QFont &font, double contrast)
{
    // A bold stem is over a pixel wide: its core shows the whole colour.
    if (font.weight() >= QFont::DemiBold)
        return readableAtCoverage(colour, background, contrast, 1.0);
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return readableAtCoverage(colour, background, contrast, strokeCoverage(pixels));
}

QColor windowBodyColour()
{
    return g_themeIndex == 0 ? QColor("#000000") : QColor("#8a8a8a");
}

QColor lightHoverCaption()
{
    static const QColor gray = [] {
        QFont smallest;
        smallest.setPixelSize(kMinFontPixels);
        return readableTextColour(Qt::white, QColor("#f1f5fb"), smallest);
    }();
    return g_themeIndex == 1 ? gray : QColor(Qt::white);
}

QString scaleStyleSheetPixels(const QString &styleSheet, double scale)
{
    if (scale == 1.0)
        return styleSheet;
    QString text = styleSheet;
    // Greedy "\d+" matches the same digits the minimal form would: the whole
    // run of digits directly before "px".
    static const QRegularExpression pixelSize(QStringLiteral("\\d+px"),
                                              QRegularExpression::CaseInsensitiveOption);
    int offset = 0;
    while (true) {
        const QRegularExpressionMatch m = pixelSize.match(text, offset);
        if (!m.hasMatch())
            break;
        const int at = m.capturedStart();
        const int digits = m.capturedLength() - 2;
        const qint64 v = text.mid(at, digits).toLongLong();
        const QString property = propertyAt(text, at);
        qint64 n = isFontSize(property) && v <= INT_MAX ? qint64(scaledFontPixels(int(v), float(scale)))
                                                        : qRound64(double(v) * scale);
        if (isBorderWidth(property))
            n = qMax(n, qMin(v, kThinnestThickBorder));
        const QString scaled = QString::number(n);
        text.replace(at, digits, scaled);
        const int next = at + scaled.length();
        if (next >= text.length() - 1)
            break;
        offset = next + 1;
    }
    return text;
}

void applyTheme(int themeNumber)
{
    QString folder;
    bool found = false;
    for (const QStringList &row : g_themeList) {
        bool ok = false;
        if (row.value(0).toInt(&ok, 10) == themeNumber && ok) {
            folder = row.value(1);
            found = true;
        }
    }
    if (!found)
        return;

    QFile file(QStringLiteral(":/Theme/%1/MainStyle.qss").arg(folder));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray raw = file.readAll();
        const int zero = raw.indexOf('\0');
        if (zero >= 0)
            raw.truncate(zero);
        const QString sheet = scaleStyleSheetPixels(QString::fromUtf8(raw), g_uiScale);
        if (qApp) {
            if (!qApp->styleSheet().isEmpty())
                qApp->setStyleSheet(QString());
            qApp->setStyleSheet(sheet);
        }
        file.close();
    }

    g_themeDir = QStringLiteral(":/Theme/%1/").arg(folder);
    g_themePublicDir = g_themeDir + QStringLiteral("Public/");
    g_themeOutputDir = g_themeDir + QStringLiteral("Output/");
    g_themeInputDir = g_themeDir + QStringLiteral("InputMusic/");
    g_themeButtonDir = g_themeDir + QStringLiteral("Button/");
}

qreal themeImageRatio()
{
    return qApp ? qMax(qreal(1), qApp->devicePixelRatio()) : qreal(1);
}

QSize logicalSize(const QPixmap &pixmap)
{
    return pixmap.size() / pixmap.devicePixelRatio();
}

namespace {

// The image fitted into size in window pixels, its pixels made at the
// theme's ratio. The window size is worked out as at ratio 1, so a layout
// is the same whatever the ratio.
QPixmap madeAt(const QPixmap &source, const QSize &size, Qt::AspectRatioMode mode)
{
    // As QPixmap::scaled: nothing for an empty size, a pixel at least else.
    if (source.isNull() || size.isEmpty())
        return QPixmap();
    const QSize shown = logicalSize(source).scaled(size, mode).expandedTo(QSize(1, 1));
    const qreal ratio = themeImageRatio();
    QPixmap image = source.scaled(shown * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

QSize uiScaled(const QSize &size)
{
    return QSize(int(size.width() * g_uiScale), int(size.height() * g_uiScale));
}

bool larger(const QSize &size, const QSize &than)
{
    return size.width() > than.width() || size.height() > than.height();
}

// The painting to scale from for design shown at shown (window pixels):
// the theme's painting at twice the size (themegen's "@2x") where the screen
// shows the theme's images larger than painted (Qt's own scaling, or a scale
// that makes the image itself larger) and this one gets more pixels than it
// has; else the image itself, as a screen at scale 1 always has it.
QPixmap sourceFor(const QString &path, const QPixmap &design, const QSize &shown)
{
    const qreal ratio = themeImageRatio();
    const bool screenEnlarges = ratio > 1 || larger(uiScaled(design.size()), design.size());
    if (design.isNull() || !screenEnlarges || !larger(shown * ratio, design.size()))
        return design;
    QPixmap twice = loadPixmap(path + QLatin1String("@2x"));
    if (twice.isNull())
        return design;
    twice.setDevicePixelRatio(2);
    return twice;
}

} // namespace

QPixmap scaledByUi(const QPixmap &pixmap)
{
    return madeAt(pixmap, uiScaled(logicalSize(pixmap)), Qt::KeepAspectRatio);
}

QPixmap scaledToSize(const QPixmap &pixmap, const QSize &size, Qt::AspectRatioMode mode)
{
    return madeAt(pixmap, size, mode);
}

QPixmap scalePixmap(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    const QPixmap design = loadPixmap(path);
    const QSize shown = uiScaled(design.size());
    return madeAt(sourceFor(path, design, shown), shown, Qt::KeepAspectRatio);
}

QPixmap scalePixmap(const QString &path, const QSize &size, Qt::AspectRatioMode mode)
{
    if (path.isEmpty())
        return QPixmap();
    const QPixmap design = loadPixmap(path);
    return madeAt(sourceFor(path, design, design.size().scaled(size, mode)), size, mode);
}
