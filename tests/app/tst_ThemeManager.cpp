/*
 * Tests the theme switching, style sheet scaling, image loading and text colour rules of the
 * application, and ends with a rendered button checked pixel by pixel. applyTheme publishes its
 * result through the g_theme... folder strings and the application style sheet, and g_uiScale
 * steers how sheets and images are sized, so the tests set these globals and read them back.
 * Functions ending in _data build rows that the function of the same name fetches by column name.
 * The scale is reset before every run but the theme is not, so a test that depends on a theme
 * selects it itself.
 */
#include "device/DisplayScale.h"
#include "app/ThemeManager.h"
#include "widgets/myPushButton.h"
#include "tests/support/Contrast.h"
#include "tests/support/ThinStrokes.h"

#include <QApplication>
#include <QFile>
#include <QColor>
#include <QMovie>
#include <QtTest>

#include <algorithm>
#include <cmath>

// Qt Test runs the private slots in the order they are declared here, apart from initTestCase and
// init, which it calls by name. That order matters for the first test, which needs the theme
// globals as they are at program start.
class TestThemeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_uiScale = 1.0f; }
    // Runs before each test function and again before each data row, so a row that sets g_uiScale
    // to 1.5 cannot leak it into the next one. The theme folders and the installed style sheet
    // stay as the previous test left them.
    void init() { g_uiScale = 1.0f; }

    // Must stay the first test: any earlier applyTheme call would already have filled the folder
    // strings it expects to be empty.
    void startsWithBareThemeRoot();
    void grayThemeSetsItsFolders();
    void unknownThemeChangesNothing();
    void styleSheetInstalledUnchangedAtScaleOne();
    void styleSheetScaledAtOneAndAHalf();
    void pixelScaling_data();
    void pixelScaling();
    void bothStyleSheetsUseWholePixels();
    void scalePixmapOfEmptyPathIsNull();
    void namedImagesExistInBothThemes_data();
    void namedImagesExistInBothThemes();
    void scalePixmapTruncatesScaledSize();
    void imagesShownLargerComeFromTheTwiceSizedPainting_data();
    void imagesShownLargerComeFromTheTwiceSizedPainting();
    void channelColoursRepeatForSecondUnit();
    void readableTextColourKeepsHue_data();
    void readableTextColourKeepsHue();
    void strokeColourMatchesCaptures_data();
    void strokeColourMatchesCaptures();
    void smallTextReadsInItsThinnestStrokes_data();
    void smallTextReadsInItsThinnestStrokes();
    void lockFaceHoldsPadlockAndCaptionSideBySide_data();
    void lockFaceHoldsPadlockAndCaptionSideBySide();
};

void TestThemeManager::startsWithBareThemeRoot()
{
    // Before the first applyTheme every widget would load from the root.
    QCOMPARE(g_themeDir, QStringLiteral(":/Theme/"));
    // The four subfolder strings have no value until a theme is chosen; only g_themeDir starts
    // with a usable prefix.
    QVERIFY(g_themePublicDir.isEmpty());
    QVERIFY(g_themeOutputDir.isEmpty());
    QVERIFY(g_themeInputDir.isEmpty());
    QVERIFY(g_themeButtonDir.isEmpty());
}

void TestThemeManager::grayThemeSetsItsFolders()
{
    applyTheme(1);
    QCOMPARE(g_themeDir, QStringLiteral(":/Theme/GrayTheme/"));
    QCOMPARE(g_themePublicDir, QStringLiteral(":/Theme/GrayTheme/Public/"));
    QCOMPARE(g_themeOutputDir, QStringLiteral(":/Theme/GrayTheme/Output/"));
    QCOMPARE(g_themeInputDir, QStringLiteral(":/Theme/GrayTheme/InputMusic/"));
    QCOMPARE(g_themeButtonDir, QStringLiteral(":/Theme/GrayTheme/Button/"));
    // The folders alone do not prove a full switch, so this also looks for text from the gray
    // sheet in the sheet the application now has.
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("Gray")));
    // Switching back shows that theme 0 replaces the folders set by theme 1 and that the change
    // works in both directions.
    applyTheme(0);
    QCOMPARE(g_themeDir, QStringLiteral(":/Theme/Default/"));
    QCOMPARE(g_themeButtonDir, QStringLiteral(":/Theme/Default/Button/"));
}

void TestThemeManager::unknownThemeChangesNothing()
{
    // Starts from theme 1 rather than 0, so that an unknown number falling back to the default
    // theme would show up as a change.
    applyTheme(1);
    const QString sheet = qApp->styleSheet();
    // One number just above the known range and one just below it: both must leave the folders and
    // the sheet as theme 1 set them.
    applyTheme(2);
    applyTheme(-1);
    QCOMPARE(g_themeDir, QStringLiteral(":/Theme/GrayTheme/"));
    QCOMPARE(g_themePublicDir, QStringLiteral(":/Theme/GrayTheme/Public/"));
    QCOMPARE(qApp->styleSheet(), sheet);
}

// Reads a resource file as UTF-8 text. A file that cannot be opened gives an empty string, so
// callers check for that first; otherwise a missing sheet could compare equal to another empty
// one.
static QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TestThemeManager::styleSheetInstalledUnchangedAtScaleOne()
{
    const QString file = resourceText(QStringLiteral(":/Theme/Default/MainStyle.qss"));
    QVERIFY(!file.isEmpty());
    applyTheme(0);
    // Compares the whole text, so at scale 1.0 even spacing and letter case must come through
    // untouched.
    QCOMPARE(qApp->styleSheet(), file);
}

void TestThemeManager::styleSheetScaledAtOneAndAHalf()
{
    const QString file = resourceText(QStringLiteral(":/Theme/Default/MainStyle.qss"));
    // These two checks guard the ones below: without a 16px font and a 1px border in the source,
    // looking for their scaled forms would prove nothing.
    QVERIFY(file.contains(QStringLiteral("font-size: 16px;")));
    QVERIFY(file.contains(QStringLiteral("1px solid")));
    // The scale has to be set before applyTheme, because the sheet is scaled as it is installed;
    // changing g_uiScale afterwards would leave the old sizes in place.
    g_uiScale = 1.5f;
    applyTheme(0);
    const QString sheet = qApp->styleSheet();
    // 16 x 1.5 is 24 exactly, while 1 x 1.5 is 1.5 and rounds up to 2.
    QVERIFY(sheet.contains(QStringLiteral("font-size: 24px;")));
    QVERIFY(sheet.contains(QStringLiteral("2px solid")));
    QVERIFY(!sheet.contains(QStringLiteral("1px solid")));
    // Ties the installed sheet to the scaling function, so the rows of pixelScaling also describe
    // what applyTheme installs.
    QCOMPARE(sheet, scaleStyleSheetPixels(file, 1.5));
}

// Rows of input text, scale and expected text. They fix the rounding, which text counts as a size,
// and the lower limit that applies to border widths but not to other properties.
void TestThemeManager::pixelScaling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");
    // 18 x 1.5 = 27, a product that needs no rounding.
    QTest::newRow("18px at 1.5") << "font-size:18px;" << 1.5 << "font-size:27px;";
    QTest::newRow("1px rounds away from zero") << "border:1px solid;" << 1.5 << "border:2px solid;";
    QTest::newRow("scale 1.0 untouched") << "a:18px; b:7PX" << 1.0 << "a:18px; b:7PX";
    // The unit is matched in either case but written back as it was found: 10PX becomes 15PX, not
    // 15px.
    QTest::newRow("upper case unit") << "b:10PX;" << 1.5 << "b:15PX;";
    // Only the run of digits directly before the unit is scaled. In 1.5px that run is 5, which
    // doubles to 10 and leaves 1.10px, so sheets have to use whole pixels.
    QTest::newRow("only digits before px") << "w:1.5px;" << 2.0 << "w:1.10px;";
    // 2 x 1.25 = 2.5 rounds to 3, 12 becomes 15 and 28 becomes 35, so every size in a declaration
    // list is handled, not just the first.
    QTest::newRow("several sizes") << "padding:2px 12px;min-height:28px" << 1.25
                                   << "padding:3px 15px;min-height:35px";
    // The first replacement makes the text one character longer, so the second size is only
    // replaced correctly if the positions allow for that growth.
    QTest::newRow("number growing a digit") << "9px 9px" << 2.0 << "18px 18px";
    // The match does not look at the context: digits followed by px are scaled even inside a word
    // that starts with a hash sign.
    QTest::newRow("no px at all") << "color:#12px34;" << 2.0 << "color:#24px34;";
    QTest::newRow("last size at the end") << "x 8px" << 0.5 << "x 4px";
    QTest::newRow("empty") << "" << 1.5 << "";
    // A focus ring or selection border drawn 2 px wide stays 2 px on a small screen.
    QTest::newRow("2px border at 0.55") << "border: 2px solid #4a505a;" << 0.55 << "border: 2px solid #4a505a;";
    // 2 x 0.55 = 1.1 would round to 1; the expected 2px shows that the limit also covers a single
    // side of the border.
    QTest::newRow("2px border-bottom at 0.55") << "border-bottom:2px solid;" << 0.55 << "border-bottom:2px solid;";
    // 4 x 0.55 = 2.2 rounds to 2, so the border still shrinks; the limit stops it from going below
    // 2, not from scaling.
    QTest::newRow("4px border-width at 0.55") << "border-width:4px;" << 0.55 << "border-width:2px;";
    QTest::newRow("6px border at 0.55") << "border:6px solid;" << 0.55 << "border:3px solid;";
    // 1 x 0.4 = 0.4 would round to 0 and remove the line. A border designed 1px wide is held at 1,
    // not raised to 2.
    QTest::newRow("1px border never vanishes") << "border:1px solid;" << 0.4 << "border:1px solid;";
    // border-radius starts with the word border but is not a line width, so it takes the plain
    // rounding: 1.1 becomes 1.
    QTest::newRow("radius still scales") << "border-radius:2px;" << 0.55 << "border-radius:1px;";
    QTest::newRow("padding still scales") << "padding:2px;" << 0.55 << "padding:1px;";
}

void TestThemeManager::pixelScaling()
{
    QFETCH(QString, text);
    QFETCH(double, scale);
    QFETCH(QString, expected);
    QCOMPARE(scaleStyleSheetPixels(text, scale), expected);
}

void TestThemeManager::bothStyleSheetsUseWholePixels()
{
    // A fraction like 1.5px would only have its last digits scaled.
    const QRegularExpression fraction(QStringLiteral("\\d\\.\\d+px"));
    // The scaling only touches px, so a size in any of these units would keep its value while
    // everything around it grew or shrank.
    const QRegularExpression otherUnit(QStringLiteral("\\d+(pt|em|ex|%)"));
    for (const QString folder : {QStringLiteral("Default"), QStringLiteral("GrayTheme")}) {
        const QString sheet = resourceText(QStringLiteral(":/Theme/%1/MainStyle.qss").arg(folder));
        // An unreadable sheet would pass the negative checks below without testing anything, so
        // emptiness is ruled out first.
        QVERIFY2(!sheet.isEmpty(), qPrintable(folder));
        QVERIFY2(!sheet.contains(fraction), qPrintable(folder));
        QVERIFY2(!sheet.contains(otherUnit), qPrintable(folder));
        QVERIFY(sheet.contains(QStringLiteral("Noto Sans CJK SC")));
        // Every colour is #rgb or #rrggbb and ends there.
        const QRegularExpression colour(QStringLiteral("(?<=[\\s:])#[0-9A-Za-z]+"));
        // The pattern takes all letters and digits after the hash sign, not just hexadecimal ones.
        // A value such as #12px34 is therefore captured whole and rejected by QColor, instead of
        // being cut down to a valid start.
        auto it = colour.globalMatch(sheet);
        while (it.hasNext()) {
            const QString c = it.next().captured();
            QVERIFY2(QColor(c).isValid(), qPrintable(folder + QLatin1Char(' ') + c));
        }
    }
}

void TestThemeManager::scalePixmapOfEmptyPathIsNull()
{
    QVERIFY(scalePixmap(QString()).isNull());
    // A path that names no image gives the same null pixmap as an empty path, so callers can test
    // both cases with isNull.
    QVERIFY(scalePixmap(QStringLiteral(":/Theme/Default/NoSuchImage")).isNull());
}

// Every image the shell and the kit load by name, in every theme.
void TestThemeManager::namedImagesExistInBothThemes_data()
{
    QTest::addColumn<QString>("path");
    // The names carry no extension, because Qt tries the suffixes of its image formats when a file
    // name has none. Add a name here when code starts to load a new image, and supply it in both
    // theme folders.
    const QStringList names = {
        "ThumbPic", "Public/Start_Pic", "Public/logo", "Public/bridge_ico", "Public/bridgeO_ico",
        "Public/Main/Main_max_Normal", "Public/Main/Main_max_Focus", "Public/Main/Main_max_Sel_Normal",
        "Public/Main/Main_max_Sel_Focus",
        "Button/LinkUSB_Normal", "Button/LinkUSB_Focus", "Button/LinkUSB_Sel", "Button/LinkUSB_SelFocus",
        "Button/TopBtn_Normal", "Button/TopBtn_Focus", "Button/TopBtn_Sel",
        "Button/Encry_Normal", "Button/Encry_Focus", "Button/Encry_Sel",
        "Button/EQ_Btn_Normal", "Button/EQ_Btn_Focus", "Button/EQ_Btn_Sel",
        "Button/Setting_Normal", "Button/Setting_Focus", "Button/Setting_Sel",
        "Button/Global_Normal", "Button/Global_Focus", "Button/Global_Sel",
        "Button/cas_normal", "Button/cas_focus", "Button/cas_sel", "Button/DelayLinkSel",
        "Output/Clicp_ok", "Output/Clicp_little", "Output/Clicp_heave", "Output/Oct_Sel",
        "Output/Out_Gain_Thumb", "Output/EQ", "Output/EQ2",
        "HLP/Slider_Normal", "HLP/Slider_Focus", "HLP/Uint_Normal", "HLP/Unit_Focus",
        "HLP/Arr_Left_Normal", "HLP/Arr_Left_Sel", "HLP/Arr_Right_Normal", "HLP/Arr_Right_Sel",
    };
    for (const QString folder : {QStringLiteral("Default"), QStringLiteral("GrayTheme")}) {
        for (const QString &name : names) {
            const QString path = QStringLiteral(":/Theme/%1/%2").arg(folder, name);
            // The full path serves as the row name, so a failure says which image is missing from
            // which theme.
            QTest::newRow(qPrintable(path)) << path;
        }
    }
}

void TestThemeManager::namedImagesExistInBothThemes()
{
    QFETCH(QString, path);
    QVERIFY(!QPixmap(path).isNull());
}

void TestThemeManager::scalePixmapTruncatesScaledSize()
{
    applyTheme(0);
    const QPixmap lamp(g_themeOutputDir + QStringLiteral("Clicp_ok"));
    // Fixes the painted size that the next expectation is worked out from.
    QCOMPARE(lamp.size(), QSize(18, 18));
    g_uiScale = 1.25f;
    // 18 x 1.25 = 22.5, and the fraction is dropped rather than rounded up, which gives 22.
    QCOMPARE(scalePixmap(g_themeOutputDir + QStringLiteral("Clicp_ok")).size(), QSize(22, 22));
    // 160 x 42 fits 200 x 52 only as 198 x 52 with its aspect ratio kept.
    QCOMPARE(scalePixmap(g_themePublicDir + QStringLiteral("logo")).size(), QSize(198, 52));
    // The bridge icon is an animation, named with its extension.
    QMovie movie(g_themeDir + QStringLiteral("Face/bridging.gif"));
    QVERIFY(movie.isValid());
    // More than one frame proves that the file was read as an animation and not as a still
    // picture.
    QVERIFY(movie.frameCount() > 1);
}

// Each image is tried at scales below, at and above 1, both at its scaled size and fitted into a
// larger box. The last column says which painting the pixels must come from: the design itself or
// the one whose name ends in @2x.
void TestThemeManager::imagesShownLargerComeFromTheTwiceSizedPainting_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<float>("scale");
    QTest::addColumn<double>("fitted");   // 0: scaled by the scale; else fitted into that many times its size
    QTest::addColumn<bool>("fromTwice");
    for (const char *image : {"Public/logo", "Button/EQ_Btn_Normal"}) {
        // Returns the row name as a QByteArray. The temporary lives until the end of the statement
        // that calls newRow, so the pointer from constData is valid for the whole call.
        const auto row = [image](const char *what) {
            return QStringLiteral("%1 %2").arg(QLatin1String(image), QLatin1String(what)).toUtf8();
        };
        // A screen of 96.02 dpi scales by a hair over 1 and shows every
        // image at its own size: the design's pixels, untouched.
        QTest::newRow(row("at 1").constData()) << QString::fromLatin1(image) << 1.0f << 0.0 << false;
        QTest::newRow(row("at a hair over 1").constData()) << QString::fromLatin1(image) << 1.0002f << 0.0 << false;
        QTest::newRow(row("at 0.8").constData()) << QString::fromLatin1(image) << 0.8f << 0.0 << false;
        QTest::newRow(row("at 1.25").constData()) << QString::fromLatin1(image) << 1.25f << 0.0 << true;
        QTest::newRow(row("at 1.6").constData()) << QString::fromLatin1(image) << 1.6f << 0.0 << true;
        // Fitted larger than painted (the curve's watermark): at scale 1 as
        // it always was, from the design; at a larger scale from the finer painting.
        QTest::newRow(row("fitted larger at 1").constData()) << QString::fromLatin1(image) << 1.0f << 2.5 << false;
        QTest::newRow(row("fitted larger at a hair over 1").constData()) << QString::fromLatin1(image) << 1.0002f << 2.5 << false;
        QTest::newRow(row("fitted larger at 1.6").constData()) << QString::fromLatin1(image) << 1.6f << 2.5 << true;
    }
}

void TestThemeManager::imagesShownLargerComeFromTheTwiceSizedPainting()
{
    QFETCH(QString, image);
    QFETCH(float, scale);
    QFETCH(double, fitted);
    QFETCH(bool, fromTwice);
    applyTheme(0);
    g_uiScale = scale;
    const QString path = g_themeDir + image;
    const QImage design(path);
    // A fitted factor replaces the scale instead of multiplying it: in the row with 1.6 and 2.5,
    // the box is 2.5 times the design size.
    const double by = fitted > 0 ? fitted : double(scale);
    // Truncates in the same way as the code under test. At 1.0002 a width of 160 gives 160.03 and
    // so 160 again, which is why that scale must show the design untouched.
    const QSize size(int(design.width() * by), int(design.height() * by));
    QImage from = fromTwice ? QImage(path + QStringLiteral("@2x")) : design;
    from.setDevicePixelRatio(1);   // the name's "@2x" says 2
    // When the size already matches, the image is used as it is; otherwise the expected picture is
    // made with smooth scaling and a kept aspect ratio, so the comparison is exact to the pixel.
    const QImage expected = from.size() == size ? from : from.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage shown = (fitted > 0 ? scalePixmap(path, size) : scalePixmap(path)).toImage();
    // With a ratio of 2, Qt would draw the pixmap at half its pixel size.
    QCOMPARE(shown.devicePixelRatio(), 1.0);
    // QImage equality depends on the pixel format as well, so both sides are brought to one format
    // first.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}

void TestThemeManager::readableTextColourKeepsHue_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("darker");
    QTest::addColumn<double>("contrast");
    // Every channel colour on both mixer faces and both curve-row faces.
    const struct {
        const char *name;
        QColor face;
    } faces[] = {{"gray page", QColor("#eaeaea")}, {"dark page", QColor("#2e2e2e")},
                 {"gray row", QColor("#8a8a8a")}, {"dark row", QColor("#000000")}};
    for (const auto &f : faces)
        for (int i = 0; i < 24; ++i) {
            // Only the first 24 colours are needed, since the remaining 12 repeat the start of the
            // list.
            const QColor c(g_channelColours.at(i));
            // The direction follows from the face: one with a luminance above 0.2 needs darker
            // text, the others lighter text. The test only looks at this column when the colour
            // has to change.
            QTest::addRow("%s %s", f.name, qPrintable(c.name()))
                << c << f.face << (relativeLuminance(f.face.rgb()) > 0.2) << kReadableTextContrast;
        }
    QTest::newRow("amber title on gray page") << QColor("#daa200") << QColor("#eaeaea") << true << kReadableTextContrast;
    QTest::newRow("white on blue face") << QColor("#ffffff") << QColor("#3798f2") << true << kReadableTextContrast;
    QTest::newRow("gray text on mid gray") << QColor("#2c2c2c") << QColor("#8a8a8a") << true << kReadableTextContrast;
    QTest::newRow("dark blue on black") << QColor("#00419c") << QColor("#000000") << false << kReadableTextContrast;
    // A mid gray where black and white both read: towards the nearer one.
    QTest::newRow("mid gray on mid gray") << QColor("#777777") << QColor("#767676") << true << kReadableTextContrast;
    // The preset slots' small captions keep the wider margin.
    QTest::newRow("slot caption, dark face") << QColor("#787878") << QColor("#2a2e35") << false << kSmallTextContrast;
    QTest::newRow("slot caption, gray face") << QColor("#787878") << QColor("#c4c7cc") << true << kSmallTextContrast;
}

void TestThemeManager::readableTextColourKeepsHue()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(bool, darker);
    QFETCH(double, contrast);
    const QColor text = readableTextColour(colour, background, contrast);
    const double before = contrastRatio(colour.rgb(), background.rgb());
    const double after = contrastRatio(text.rgb(), background.rgb());
    QVERIFY2(after >= contrast, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), background.name()).arg(after)));
    // Two separate calculations of the contrast have to agree, so the limits checked here hold for
    // either of them.
    QCOMPARE(luminanceContrast(text, background), after);
    // A colour that already reads well must come back unchanged. It is compared with toRgb because
    // QColor equality also takes the colour model into account.
    if (before >= contrast) {
        QCOMPARE(text, colour.toRgb());
        return;
    }
    // Only the lightness moves, and no further than the contrast needs.
    QVERIFY(qAbs(text.hslHue() - colour.hslHue()) <= 2 || colour.hslSaturation() == 0 || text.hslSaturation() == 0);
    QVERIFY(qAbs(text.hslSaturation() - colour.hslSaturation()) <= 3 || text.lightness() < 8 || text.lightness() > 247);
    QCOMPARE(text.lightness() < colour.lightness(), darker);
    // An upper limit as well: going straight to black or white would satisfy the minimum but lose
    // the channel's colour.
    QVERIFY2(after < contrast + 0.3, qPrintable(QString::number(after)));
}

// Pixels of Xvfb captures at 1366x768: the colour drawn, the face, the
// share of a pixel the stroke covers, and what the capture shows there.
void TestThemeManager::strokeColourMatchesCaptures_data()
{
    QTest::addColumn<QColor>("drawn");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<double>("coverage");
    QTest::addColumn<QColor>("seen");
    // The rows are not a plain mix of the channel values. For the darker Latin row below, 0.83 of
    // red 8 and 0.17 of red 234 would give about 46, while the capture shows 84.
    QTest::newRow("9 px Latin, lighter than the face") << QColor("#e7790b") << QColor("#2e2e2e") << 0.83 << QColor("#d06f14");
    QTest::newRow("9 px Latin, darker than the face") << QColor("#08669f") << QColor("#eaeaea") << 0.83 << QColor("#5483ad");
    QTest::newRow("9 px Latin, green on gray") << QColor("#1b7561") << QColor("#eaeaea") << 0.83 << QColor("#598e80");
    QTest::newRow("9 px Chinese on the dark page") << QColor("#929e07") << QColor("#2e2e2e") << 0.95 << QColor("#8e9a0b");
    QTest::newRow("9 px Chinese on the gray page") << QColor("#856300") << QColor("#eaeaea") << 0.89 << QColor("#927740");
    // At full coverage the face has no share, so the stroke must equal the colour drawn.
    QTest::newRow("whole pixel") << QColor("#856300") << QColor("#eaeaea") << 1.0 << QColor("#856300");
}

void TestThemeManager::strokeColourMatchesCaptures()
{
    QFETCH(QColor, drawn);
    QFETCH(QColor, face);
    QFETCH(double, coverage);
    QFETCH(QColor, seen);
    const QColor stroke = strokeColour(drawn, face, coverage);
    // Takes the largest difference of the three channels, so one channel that is far off cannot be
    // hidden by two that match.
    const int apart = std::max({qAbs(stroke.red() - seen.red()), qAbs(stroke.green() - seen.green()),
                                qAbs(stroke.blue() - seen.blue())});
    QVERIFY2(apart <= 2, qPrintable(QStringLiteral("%1, captured %2").arg(stroke.name(), seen.name())));
}

void TestThemeManager::smallTextReadsInItsThinnestStrokes_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<int>("pixels");
    // The fonts of 0.55 (9 px) up to 1.0 (16 px); every channel colour on
    // the mixer's faces and on a shown curve button's face (its colour at
    // 0.1 over the dark row).
    for (int pixels : {9, 10, 12, 14, 16})
        for (int i = 0; i < 24; ++i) {
            const QColor c(g_channelColours.at(i));
            // A tenth of each channel is the same as laying the colour at 0.1 over black. For
            // #8a9507, red 138 becomes about 14, so each colour gets its own nearly black face.
            const QColor row = QColor::fromRgbF(c.redF() * 0.1, c.greenF() * 0.1, c.blueF() * 0.1);
            QTest::addRow("%d px gray page %s", pixels, qPrintable(c.name())) << c << QColor("#eaeaea") << pixels;
            QTest::addRow("%d px dark page %s", pixels, qPrintable(c.name())) << c << QColor("#2e2e2e") << pixels;
            QTest::addRow("%d px dark row %s", pixels, qPrintable(c.name())) << c << row << pixels;
        }
}

void TestThemeManager::smallTextReadsInItsThinnestStrokes()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, face);
    QFETCH(int, pixels);
    QFont font;
    font.setPixelSize(pixels);
    // This overload takes the font and may move the colour further than the plain one, to make up
    // for strokes that cover only part of a pixel.
    const QColor text = readableTextColour(colour, face, font);
    // Measures the contrast of the stroke as it would appear on screen, not of the solid colour,
    // which would look better than the text really does.
    const double seen = luminanceContrast(x11Stroke(text, face, pixels), face);
    QVERIFY2(seen >= kReadableTextContrast, qPrintable(QStringLiteral("%1 on %2 shows %3:1")
                                                           .arg(text.name(), face.name()).arg(seen, 0, 'f', 2)));
    // From 16 pixels upwards no extra margin is expected, so both overloads must give the same
    // colour.
    if (pixels >= 16)
        QCOMPARE(text, readableTextColour(colour, face));
    // A bold stem fills its pixels: no margin for thin strokes.
    QFont bold = font;
    bold.setBold(true);
    QCOMPARE(readableTextColour(colour, face, bold), readableTextColour(colour, face));
    // An unchanged colour already reads well at this size, so the checks on how far it moved do
    // not apply.
    if (text == colour.toRgb())
        return;
    // The channel's hue, moved away from the face no further than needed:
    // the dark theme's names do not turn white.
    QVERIFY(qAbs(text.hslHue() - colour.hslHue()) <= 2 || text.lightness() < 8 || text.lightness() > 247);
    // Text on a light face must get darker and text on a dark face lighter, so the expected
    // direction is read from the face itself.
    QCOMPARE(text.lightness() < colour.lightness(), face.lightness() > 128);
    QVERIFY2(seen < 6.0, qPrintable(QString::number(seen)));
}

void TestThemeManager::channelColoursRepeatForSecondUnit()
{
    QCOMPARE(g_channelColours.size(), 36);
    QCOMPARE(g_channelColours.at(0), QStringLiteral("#8a9507"));
    QCOMPARE(g_channelColours.at(23), QStringLiteral("#09617e"));
    // Index 24 repeats index 0 and index 35 repeats index 11, so the second run holds only the
    // first twelve colours.
    for (int i = 24; i < 36; ++i)
        QCOMPARE(g_channelColours.at(i), g_channelColours.at(i - 24));
}

void TestThemeManager::lockFaceHoldsPadlockAndCaptionSideBySide_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("caption");
    // The scales start-up computes for common screens (96, 144 and 192 dpi).
    const struct {
        const char *name;
        double dpi;
        int width, height;
    } screens[] = {{"1024x768", 96, 1024, 728},      {"1366x768", 96, 1366, 728},
                   {"1920x1080", 96, 1920, 1040},    {"2560x1440", 96, 2560, 1400},
                   {"1920x1080 144 dpi", 144, 1920, 1040}, {"3840x2160 192 dpi", 192, 3840, 2120}};
    // Two themes, six screens and four captions give 48 rows. The scale is computed by the
    // application's own function, so a change to its formula also changes the sizes tested here.
    for (int theme : {0, 1})
        for (const auto &screen : screens)
            for (const char *caption : {"加密", "解密", "Encrypt", "Decrypt"})
                QTest::addRow("theme %d, %s, %s", theme, screen.name, caption)
                    << theme << double(computeUiScale(screen.dpi, screen.width, screen.height))
                    << QString::fromUtf8(caption);
}

void TestThemeManager::lockFaceHoldsPadlockAndCaptionSideBySide()
{
    QFETCH(int, theme);
    QFETCH(double, scale);
    QFETCH(QString, caption);
    // The scale and the theme are set before any button is built, because the button's images come
    // from the theme's folder and are expected at this scale.
    g_uiScale = float(scale);
    applyTheme(theme);
    // Built as the main window builds its lock button.
    const auto face = [](const QString &text) {
        myPushButton button;
        button.setPixmaps(g_themeButtonDir + "Encry_Normal", g_themeButtonDir + "Encry_Focus",
                          g_themeButtonDir + "Encry_Sel");
        button.setTexts(text);
        button.setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"), QColor("#fff"));
        return button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // A single space draws no ink, so this picture shows the button's face alone and serves as the
    // background to compare against.
    const QImage bare = face(QStringLiteral(" "));
    const QImage shown = face(caption);
    // The loops below read both images at the same coordinates, which is only valid when the sizes
    // are equal.
    QCOMPARE(shown.size(), bare.size());
    // The caption's pixels are those the text changed.
    QRect text;
    // Grows a rectangle around every pixel that differs. It starts null, and uniting a null
    // rectangle with another gives the other one, so the first differing pixel sets the start.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != bare.pixel(x, y))
                text |= QRect(x, y, 1, 1);
    QVERIFY2(!text.isEmpty(), "no caption drawn");
    // The padlock's rightmost column at this scale (25 of 144 in the design).
    const int padlockRight = int(std::ceil(26 * scale));
    QVERIFY2(text.left() > padlockRight,
             qPrintable(QStringLiteral("caption from x %1 covers the padlock up to x %2").arg(text.left()).arg(padlockRight)));
    // QRect::right is the last column inside the rectangle, so this asks for at least one column
    // without caption at the edge. Text reaching the last column may have been cut off there.
    QVERIFY2(text.right() < shown.width() - 1, "caption clipped at the right");
    // Goes back to the default theme after a passing row. A failed check leaves the function
    // earlier, which does not disturb the next row because each one applies its own theme.
    applyTheme(0);
}

// Supplies main with the application object that the style sheet, pixmaps and widgets used above
// depend on. The moc include after it is needed because a class with Q_OBJECT is defined in this
// source file rather than in a header.
QTEST_MAIN(TestThemeManager)
#include "tst_ThemeManager.moc"
