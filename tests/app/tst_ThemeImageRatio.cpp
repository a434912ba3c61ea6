// Theme images under Qt's own scaling, as a desktop at 200 % asks for it
// (QT_SCALE_FACTOR=2; this test sets it before the application starts):
// each image is made at the screen's pixel ratio from the theme's painting
// at twice the size, so its pixmap has twice its size in the window, and the
// widgets that show images keep the sizes they have without Qt's scaling.
#include "app/HarloApplication.h"
#include "app/SplashScreen.h"
#include "app/ThemeManager.h"
#include "channels/FreeLinkButton.h"
#include "device/DisplayScale.h"
#include "dialogs/QCustomProgressbar.h"
#include "pages/MainGainWidget.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/MuteButton.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QPainter>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace {

// The image as the theme paints it, at its design size.
QSize designSize(const QString &path)
{
    return QImage(path).size();
}

// trunc(width x s) by trunc(height x s), the aspect kept.
QSize shownSize(const QString &path, float s)
{
    const QSize design = designSize(path);
    return design.scaled(QSize(int(design.width() * s), int(design.height() * s)), Qt::KeepAspectRatio);
}

QImage argb(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The largest difference of one channel, premultiplied, between two images
// of one size, averaged over their pixels.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                        qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
        }
    return sum / (x.width() * x.height());
}

} // namespace

class tst_ThemeImageRatio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init()
    {
        g_uiScale = 1.0f;
        applyTheme(0);
    }
    void cleanupTestCase() { g_uiScale = 1.0f; }
    void imagesAtTheScreensRatio_data();
    void imagesAtTheScreensRatio();
    void widgetsKeepTheirSize_data();
    void widgetsKeepTheirSize();
    void progressRingShowsItsWholeFace();
};

void tst_ThemeImageRatio::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    applyTheme(0);
}

void tst_ThemeImageRatio::imagesAtTheScreensRatio_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("image");
    QTest::addColumn<float>("scale");
    // The logo, a button face, a slider handle and its track, the start picture.
    const char *images[] = {"Public/logo", "Button/EQ_Btn_Normal", "Output/Out_Gain_Thumb", "Output/EQ2",
                            "Public/Start_Pic"};
    for (int theme : {0, 1})
        for (const char *image : images)
            for (float scale : {1.0f, 0.8f, 0.55f})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 at %3")
                                             .arg(theme != 0 ? QLatin1String("gray") : QLatin1String("dark"),
                                                  QLatin1String(image))
                                             .arg(double(scale))))
                    << theme << QString::fromLatin1(image) << scale;
}

void tst_ThemeImageRatio::imagesAtTheScreensRatio()
{
    QFETCH(int, theme);
    QFETCH(QString, image);
    QFETCH(float, scale);
    g_uiScale = scale;
    applyTheme(theme);
    const QString path = g_themeDir + image;
    const QPixmap shown = scalePixmap(path);
    const QSize logical = shownSize(path, scale);
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(logicalSize(shown), logical);
    QCOMPARE(shown.size(), logical * 2);
    // At the design scale the pixels are the theme's own painting at twice
    // the size, not the design-sized image stretched.
    if (scale == 1.0f) {
        const QImage twice(path + QStringLiteral("@2x"));
        QCOMPARE(argb(shown.toImage()), argb(twice));
        // The same picture: brought down to the design size it is the image
        // itself but for its edges, antialiased and hinted at the finer grid
        // (the logo's letters the most, about 6; a picture painted off its
        // place or size differs by 70 and more).
        const QImage design(path);
        const double difference =
            meanDifference(twice.scaled(design.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), design);
        QVERIFY2(difference < 16, qPrintable(QString::number(difference)));
    }
    // Fitted into a size the same way.
    const QPixmap fitted = scalePixmap(path, logical + QSize(3, 0), Qt::IgnoreAspectRatio);
    QCOMPARE(fitted.devicePixelRatio(), 2.0);
    QCOMPARE(logicalSize(fitted), logical + QSize(3, 0));
    // And from the design-sized image itself.
    const QPixmap fromDesign = scaledByUi(QPixmap(path));
    QCOMPARE(fromDesign.devicePixelRatio(), 2.0);
    QCOMPARE(fromDesign.size(), logical * 2);
}

void tst_ThemeImageRatio::widgetsKeepTheirSize_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("image");
    QTest::addColumn<float>("scale");
    const struct {
        const char *widget, *image;
    } rows[] = {{"button", "Button/EQ_Btn_Normal"}, {"fitted button", "Button/EQ_Btn_Normal"},
                {"slider", "Output/EQ2"},          {"mute button", "Output/MUTESel"},
                {"link button", "Public/FreeLink_Normal"}, {"dial", "Output/Dial_Normal"},
                {"drop-down box", "HLP/Uint_Normal"},      {"splash", "Public/Start_Pic"}};
    for (const auto &row : rows)
        for (float scale : {1.0f, 0.8f})
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(row.widget)).arg(double(scale))))
                << QString::fromLatin1(row.widget) << QString::fromLatin1(row.image) << scale;
}

void tst_ThemeImageRatio::widgetsKeepTheirSize()
{
    QFETCH(QString, widget);
    QFETCH(QString, image);
    QFETCH(float, scale);
    g_uiScale = scale;
    const QString path = g_themeDir + image;
    const QSize expected = shownSize(path, scale);
    QVERIFY2(!expected.isEmpty(), qPrintable(path));
    std::unique_ptr<QWidget> shown;
    if (widget == QLatin1String("button") || widget == QLatin1String("fitted button")) {
        auto *b = new myPushButton;
        shown.reset(b);
        b->setPixmaps(path, path, path);
        if (widget == QLatin1String("fitted button")) {
            // A caption wider than the face stretches it; the height stays.
            b->setTexts(QStringLiteral("A caption far wider than its face"));
            b->fitWidthToCaption();
            QVERIFY(b->width() > expected.width());
            QCOMPARE(b->height(), expected.height());
            return;
        }
    } else if (widget == QLatin1String("slider")) {
        auto *s = new PixmapSlider;
        shown.reset(s);
        s->setGroovePixmaps(path, path);
    } else if (widget == QLatin1String("mute button")) {
        auto *m = new MuteButton;
        shown.reset(m);
        m->setPixmaps(path, path);
    } else if (widget == QLatin1String("link button")) {
        shown.reset(new FreeLinkButton);
    } else if (widget == QLatin1String("dial")) {
        auto *d = new MainGainWidget;
        shown.reset(d);
        d->setBackgroundPixmap(path);
    } else if (widget == QLatin1String("drop-down box")) {
        auto *c = new ComBoxBtn;
        shown.reset(c);
        c->setPixmaps(path, path);
        // Its face stretches to the height its font needs; the width is the face's.
        QCOMPARE(c->width(), expected.width());
        return;
    } else if (widget == QLatin1String("splash")) {
        shown.reset(new SplashScreen);
    }
    QVERIFY(shown);
    QCOMPARE(shown->size(), expected);
}

// The loading veil's ring draws its whole back image over the ring, not a
// part of it stretched: read on the ring's four diagonals, clear of the text,
// against the image laid over the ring's background.
void tst_ThemeImageRatio::progressRingShowsItsWholeFace()
{
    const QString path = g_themeDir + QStringLiteral("Processbar/progress_back");
    const QSize side = shownSize(path, g_uiScale);
    QCustomProgressbar ring;
    ring.resize(side);
    const QImage drawn = argb(ring.grab().toImage());
    const QImage face = argb(scalePixmap(path).toImage());
    QCOMPARE(drawn.size(), face.size());
    QCOMPARE(qAlpha(face.pixel(0, 0)), 0);   // the corner shows the background
    QImage expected(face.size(), QImage::Format_ARGB32);
    expected.setDevicePixelRatio(face.devicePixelRatio());
    expected.fill(drawn.pixel(0, 0));
    QPainter(&expected).drawImage(0, 0, face);
    const QPoint centre(face.width() / 2, face.height() / 2);
    const double radius = face.width() * 0.43;   // on the ring, outside the inner disc
    for (int degrees : {45, 135, 225, 315}) {
        const QPoint at = centre + QPoint(qRound(radius * qCos(qDegreesToRadians(double(degrees)))),
                                          qRound(radius * qSin(qDegreesToRadians(double(degrees)))));
        QCOMPARE(QColor::fromRgba(drawn.pixel(at)).name(QColor::HexArgb),
                 QColor::fromRgba(expected.pixel(at)).name(QColor::HexArgb));
    }
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    HarloApplication app(argc, argv);
    tst_ThemeImageRatio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ThemeImageRatio.moc"
