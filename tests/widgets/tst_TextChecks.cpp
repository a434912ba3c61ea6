// The readers' checks the screen check runs on every capture: the text
// colour read from pixels, and what the text checks report of a window.
#include "device/DisplayScale.h"
#include "dialogs/LoadDisplayDlg.h"
#include "tests/support/Contrast.h"
#include "tests/support/TextChecks.h"
#include "tests/support/KitImages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

// Works in two layers, both table driven. Small drawn images with known colours check the pixel
// readers alone; then whole windows, one built for each named setup, check what
// TextChecks::problems reports. A failure in the first layer is best looked at first, as contrast
// results of the second depend on colours read from pixels.
class TestTextChecks : public QObject
{
    Q_OBJECT

private slots:
    // Sizes in the tables are plain pixels, so the interface scale is fixed at 1 before any widget
    // exists.
    void initTestCase() { g_uiScale = 1.0f; }
    void textColourOfStrokes_data();
    void textColourOfStrokes();
    void problemsOfAWindow_data();
    void problemsOfAWindow();

private:
    KitImages m_images;
};

// A 40x16 face with three upright strokes of 10 px: their cores in core,
// and when edge is valid, an antialiased column at each side of each.
static QImage strokes(QRgb face, QRgb core, QRgb edge)
{
    QImage image(40, 16, QImage::Format_RGB32);
    image.fill(face);
    // The cores take columns 8-9, 18-19 and 28-29 in rows 3 to 12, 60 pixels in all; edges go to
    // columns 7 and 10 and so on.
    for (int x : {8, 18, 28})
        for (int y = 3; y < 13; ++y) {
            image.setPixel(x, y, core);
            image.setPixel(x + 1, y, core);
            // Callers pass the face colour as the edge to ask for strokes without antialiasing.
            if (edge != face) {
                image.setPixel(x - 1, y, edge);
                image.setPixel(x + 2, y, edge);
            }
        }
    return image;
}

void TestTextChecks::textColourOfStrokes_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRgb>("face");
    QTest::addColumn<QRgb>("text");
    const QRgb gray = qRgb(0x8a, 0x8a, 0x8a);
    const QRgb dim = qRgb(0x7b, 0x7b, 0x7b);
    QTest::newRow("black strokes") << strokes(gray, qRgb(0, 0, 0), gray) << gray << qRgb(0, 0, 0);
    // The cores decide, not the lighter edges around them.
    QTest::newRow("antialiased edges") << strokes(gray, qRgb(0, 0, 0), qRgb(0x50, 0x50, 0x50)) << gray << qRgb(0, 0, 0);
    // One stray dark pixel on a faint text: the text stays faint.
    QImage stray = strokes(gray, dim, gray);
    // Point (2, 2) lies left of and above the strokes, so it adds a pixel instead of replacing one
    // of theirs.
    stray.setPixel(2, 2, qRgb(0, 0, 0));
    QTest::newRow("stray dark pixel on a faint text") << stray << gray << dim;
    // A few dark pixels scattered over a faint text do not decide it either.
    QImage specks = strokes(gray, dim, qRgb(0x80, 0x80, 0x80));
    // Row 1 is above the strokes. Four black pixels stand against 60 core pixels, so a reader that
    // took the darkest colour would fail here.
    for (int x : {3, 13, 23, 33})
        specks.setPixel(x, 1, qRgb(0, 0, 0));
    QTest::newRow("dark specks on an antialiased faint text") << specks << gray << dim;
    QImage blank(40, 16, QImage::Format_RGB32);
    blank.fill(gray);
    // With nothing drawn the text colour falls back to the face colour, and the ratio is that of a
    // colour with itself.
    QTest::newRow("nothing drawn") << blank << gray << gray;
}

void TestTextChecks::textColourOfStrokes()
{
    QFETCH(QImage, image);
    QFETCH(QRgb, face);
    QFETCH(QRgb, text);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    QCOMPARE(faceColour(image, image.rect()) & 0xFFFFFF, face & 0xFFFFFF);
    const TextReading read = readText(image, image.rect());
    QCOMPARE(read.text & 0xFFFFFF, text & 0xFFFFFF);
    QCOMPARE(read.face & 0xFFFFFF, face & 0xFFFFFF);
    // The expected ratio is computed from the table's colours, not from those read, so it checks
    // the result independently of the reading.
    QCOMPARE(read.ratio, contrastRatio(text, face));
    QCOMPARE(textContrast(image, image.rect()), read.ratio);
}

void TestTextChecks::problemsOfAWindow_data()
{
    // The setup names select the branches of problemsOfAWindow, some by their whole text, some by
    // a prefix such as "tight" or "line", and one by the suffix "veiled". A new name must not
    // match an earlier branch by accident.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("found");   // a part of every problem expected; empty: none
    QTest::newRow("label that fits") << "fits" << "";
    QTest::newRow("label too narrow") << "narrow" << "\"High Level Input 1\": does not fit";
    QTest::newRow("hidden label too narrow") << "hidden" << "";
    QTest::newRow("zero-size label") << "zero" << "";
    QTest::newRow("transparent text") << "transparent" << "";
    QTest::newRow("label cut by its panel") << "cut" << "cut by panel";
    QTest::newRow("label outside its panel") << "outside" << "";
    QTest::newRow("label the scroll area cuts") << "scrolled" << "";
    QTest::newRow("texts running into each other") << "overlap" << ": runs into ";
    QTest::newRow("siblings side by side") << "beside" << "";
    // Only the start of the ratio is given: #1c1c1c on #101010 comes to about 1.1, and the digits
    // after the point are left open.
    QTest::newRow("faint text") << "faint" << "contrast 1.";
    QTest::newRow("faint text, disabled") << "disabled" << "";
    // Only the program's own veils cover a text on purpose; any other
    // cover hides it, however much of it.
    QTest::newRow("faint text under the loading veil") << "veiled" << "";
    QTest::newRow("text partly under the loading veil") << "partlyveiled" << "hidden under";
    QTest::newRow("faint text under a styled widget") << "styledcover" << "hidden under cover";
    QTest::newRow("faint text under an opaque panel") << "opaquepanel" << "hidden under cover";
    QTest::newRow("faint text under an image label") << "imagelabel" << "hidden under cover";
    QTest::newRow("faint text under a cover the mouse passes through") << "mousethrough" << "hidden under cover";
    // What is drawn behind a transparent text is no stroke of it: only the
    // pixels of its glyphs are read.
    QTest::newRow("faint text over a 1 px upright line") << "line v 1 faint" << "\"Gain\": contrast 1.";
    QTest::newRow("faint text over a 2 px upright line") << "line v 2 faint" << "\"Gain\": contrast 1.";
    QTest::newRow("faint text over a 1 px level line") << "line h 1 faint" << "\"Gain\": contrast 1.";
    QTest::newRow("faint text over a 2 px level line") << "line h 2 faint" << "\"Gain\": contrast 1.";
    QTest::newRow("readable text over a 2 px upright line") << "line v 2 light" << "";
    QTest::newRow("readable text over a 2 px level line") << "line h 2 light" << "";
    QTest::newRow("text partly under a panel") << "underpanel" << "hidden under panel";
    QTest::newRow("text beside a panel") << "besidepanel" << "";
    QTest::newRow("text over a bare container") << "overcontainer" << "";
    QTest::newRow("caption elided with its tip") << "elided" << "";
    QTest::newRow("caption cut without a tip") << "unelided" << "\"Club Mix Night\": does not fit";
    // Measured as Qt lays them out: no shortcut mark, "&&" one "&". Each
    // widget is exactly as wide as that text, or a pixel short.
    QTest::newRow("button's shortcut mark") << "mnemonic" << "";
    QTest::newRow("button's shortcut mark, Chinese") << "mnemonicZh" << "";
    QTest::newRow("button's double ampersand") << "ampersands" << "";
    QTest::newRow("button's double ampersand, a pixel short") << "ampersandsShort" << "\"Bass && Treble\": does not fit";
    QTest::newRow("check box's shortcut mark") << "checkbox" << "";
    QTest::newRow("label with a buddy") << "buddy" << "";
    QTest::newRow("label without a buddy draws its ampersand") << "nobuddy" << "\"文件名称(&N)：\": does not fit";
    // The glyphs fill a small button: its bright ring and the rows of its
    // gradient lie around them, the face right behind them decides.
    QTest::newRow("tight button, white on a dark gradient") << "tightdark" << "";
    QTest::newRow("tight button, white on a light gradient") << "tightlight" << "\"Playing\": contrast";
    QTest::newRow("tight label, white on a plain face") << "tightlabel" << "";
    QTest::newRow("tight label, faint on a plain face") << "tightfaint" << "\"Playing\": contrast";
    // Strokes that fill rows of the glyphs are strokes there, not the face.
    QTest::newRow("white strokes filling rows, light face") << "filledrows" << "\"预置1\": contrast 2.61:1 (text #ffffff on #4da5f8)";
}

void TestTextChecks::problemsOfAWindow()
{
    QFETCH(QString, setup);
    QFETCH(QString, found);
    QWidget window;
    window.resize(240, 120);
    window.setObjectName(QStringLiteral("window"));
    // The background is tied to the window's object name, so child widgets do not take it over.
    // The light label colour reads well on it, so a setup that does not change colours gives no
    // contrast problem of its own.
    window.setStyleSheet(QStringLiteral("#window { background: #101010; } QLabel { color: #e0e0e0; }"));
    // Labels get fixed rectangles and no layout, so how far a text is cut, covered or overlapped
    // is set by the numbers in each branch.
    const auto label = [](QWidget *parent, const QString &text, const QRect &at) {
        auto *l = new QLabel(text, parent);
        l->setGeometry(at);
        return l;
    };
    if (setup == QLatin1String("fits")) {
        label(&window, QStringLiteral("Gain"), QRect(10, 10, 80, 20));
    } else if (setup == QLatin1String("narrow")) {
        label(&window, QStringLiteral("High Level Input 1"), QRect(10, 10, 30, 20));
    } else if (setup == QLatin1String("hidden")) {
        // An explicit hide() is kept when the window is shown later, so this label never appears.
        label(&window, QStringLiteral("High Level Input 1"), QRect(10, 10, 30, 20))->hide();
    } else if (setup == QLatin1String("zero")) {
        label(&window, QStringLiteral("High Level Input 1"), QRect(10, 10, 0, 20));
    } else if (setup == QLatin1String("transparent")) {
        // The text is as much too wide as in the narrow setup, but it cannot be seen, so nothing
        // is to be reported.
        label(&window, QStringLiteral("High Level Input 1"), QRect(10, 10, 30, 20))
            ->setStyleSheet(QStringLiteral("color: transparent;"));
    } else if (setup == QLatin1String("cut") || setup == QLatin1String("outside")) {
        auto *panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("panel"));
        panel->setGeometry(10, 10, 100, 40);
        // The panel is 100 px wide. A label at 60 with width 120 shows only its first 40 px and is
        // reported; one that starts at 120 shows nothing and is not.
        label(panel, QStringLiteral("Frequency"), setup == QLatin1String("cut") ? QRect(60, 5, 120, 20) : QRect(120, 5, 60, 20));
    } else if (setup == QLatin1String("scrolled")) {
        auto *area = new QScrollArea(&window);
        area->setGeometry(10, 10, 100, 60);
        // Made without a parent because setWidget() passes the ownership to the scroll area.
        auto *contents = new QWidget;
        contents->resize(400, 40);
        // The label reaches from 80 to 330, far past the 100 px area. Scrolling can bring the rest
        // into view, so this cut is no problem, unlike that of a plain panel.
        label(contents, QStringLiteral("High Level Input 1"), QRect(80, 5, 250, 20));
        area->setWidget(contents);
    } else if (setup == QLatin1String("overlap") || setup == QLatin1String("beside")) {
        label(&window, QStringLiteral("Gain"), QRect(10, 10, 60, 20))->setObjectName(QStringLiteral("first"));
        // The first label ends at x = 70. Starting at 20 and 5 px lower, the second overlaps it;
        // starting at 80, it leaves a gap of 10 px.
        label(&window, QStringLiteral("Freq."), setup == QLatin1String("overlap") ? QRect(20, 15, 60, 20) : QRect(80, 10, 60, 20))
            ->setObjectName(QStringLiteral("second"));
    } else if (setup == QLatin1String("faint") || setup == QLatin1String("disabled")) {
        QLabel *l = label(&window, QStringLiteral("Gain"), QRect(10, 10, 80, 20));
        l->setStyleSheet(QStringLiteral("color: #1c1c1c;"));
        // The colour is the same in both setups, so only the disabled state excuses the low
        // contrast.
        l->setEnabled(setup != QLatin1String("disabled"));
    } else if (setup.endsWith(QLatin1String("veiled"))) {
        label(&window, QStringLiteral("Gain"), QRect(10, 10, 80, 20))->setStyleSheet(QStringLiteral("color: #1c1c1c;"));
        auto *veil = new LoadDisplayDlg(&window);
        // The label covers x from 10 to 90. The large veil hides it whole; the 22 px one hides
        // only its first 12 px, which leaves a half-covered text and must be reported.
        veil->setOverlayGeometry(setup == QLatin1String("veiled") ? QRect(0, 0, 120, 60) : QRect(0, 0, 22, 60));
        veil->show();
    } else if (setup == QLatin1String("styledcover") || setup == QLatin1String("opaquepanel")
               || setup == QLatin1String("imagelabel") || setup == QLatin1String("mousethrough")) {
        label(&window, QStringLiteral("Gain"), QRect(10, 10, 80, 20))->setStyleSheet(QStringLiteral("color: #1c1c1c;"));
        QWidget *cover = nullptr;
        if (setup == QLatin1String("styledcover") || setup == QLatin1String("mousethrough")) {
            cover = new QWidget(&window);
            cover->setStyleSheet(QStringLiteral("background: #303030;"));
            // Mouse events pass through such a widget, but it is painted all the same and hides
            // the text, so the check must not rely on where a click would land.
            cover->setAttribute(Qt::WA_TransparentForMouseEvents, setup == QLatin1String("mousethrough"));
        } else if (setup == QLatin1String("opaquepanel")) {
            auto *panel = new QFrame(&window);
            // A plain frame does not fill its background by itself; this makes it opaque.
            panel->setAutoFillBackground(true);
            cover = panel;
        } else {
            auto *picture = new QLabel(&window);
            picture->setPixmap(QPixmap(m_images.make("picture", 120, 60, QColor("#404040"))));
            cover = picture;
        }
        // The name is what the report prints after "hidden under". The cover lies on top because
        // siblings made later are stacked above earlier ones.
        cover->setObjectName(QStringLiteral("cover"));
        cover->setGeometry(0, 0, 120, 60);
    } else if (setup.startsWith(QLatin1String("line"))) {
        // A line drawn behind the label, through its glyphs.
        const QStringList how = setup.split(QLatin1Char(' '));
        const int thickness = how.at(2).toInt();
        // White behind a faint text; behind a readable one, a grey it reads on too.
        const bool faint = how.at(3) == QLatin1String("faint");
        // Created before the label, so that it is stacked behind it; its geometry has to wait
        // until the label's glyphs can be measured.
        auto *line = new QWidget(&window);
        line->setStyleSheet(faint ? QStringLiteral("background: #ffffff;") : QStringLiteral("background: #505050;"));
        QLabel *l = label(&window, QStringLiteral("Gain"), QRect(10, 10, 80, 20));
        l->setStyleSheet(faint ? QStringLiteral("color: #1c1c1c;") : QStringLiteral("color: #e0e0e0;"));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The glyph rectangle is in the label's own coordinates, and the line is a child of the
        // window, hence the translation by the label's position.
        const QRect ink = TextChecks::inked([&] {
            TextChecks::ShownText t;
            TextChecks::shownText(l, &t);
            return t;
        }()).translated(l->pos());
        // An upright line goes a third of the way into the glyphs and a level one through their
        // middle row, so both cross the ink and do not just pass beside it.
        if (how.at(1) == QLatin1String("v"))
            line->setGeometry(ink.left() + ink.width() / 3, 0, thickness, 60);
        else
            line->setGeometry(0, ink.center().y(), 240, thickness);
    } else if (setup == QLatin1String("underpanel") || setup == QLatin1String("besidepanel")) {
        label(&window, QStringLiteral("High Level Input 1"), QRect(10, 10, 200, 20));
        auto *panel = new QFrame(&window);
        panel->setObjectName(QStringLiteral("panel"));
        panel->setFrameShape(QFrame::Box);
        // Placed at (40, 5) the panel lies over part of the label, which fills rows 10 to 29;
        // placed at (10, 40) it begins 10 px below the label.
        panel->setGeometry(setup == QLatin1String("underpanel") ? 40 : 10, setup == QLatin1String("underpanel") ? 5 : 40, 60, 40);
    } else if (setup == QLatin1String("overcontainer")) {
        // The container added next overlaps the label and is stacked above it, but a bare QWidget
        // paints nothing of its own here, so the text stays visible.
        label(&window, QStringLiteral("High Level Input 1"), QRect(10, 10, 200, 20));
        (new QWidget(&window))->setGeometry(40, 0, 200, 60);
    } else if (setup == QLatin1String("elided") || setup == QLatin1String("unelided")) {
        auto *b = new myPushButton(&window);
        // The face is 60 px wide, too narrow for the caption at 14 px. Both setups differ only in
        // whether the caption may be elided.
        b->setPixmaps(m_images.make("face", 60, 24, Qt::black), QString(), QString());
        b->setTextColors(Qt::white, Qt::white, Qt::white);
        b->setFontPixelSize(14);
        b->setElideCaption(setup == QLatin1String("elided"));
        b->setTexts(QStringLiteral("Club Mix Night"));
        b->move(10, 10);
    } else if (setup.startsWith(QLatin1String("mnemonic")) || setup.startsWith(QLatin1String("ampersands"))
               || setup == QLatin1String("checkbox")) {
        const bool zh = setup == QLatin1String("mnemonicZh");
        const bool ampersands = setup.startsWith(QLatin1String("ampersands"));
        const QString text = ampersands ? QStringLiteral("Bass && Treble") : zh ? QStringLiteral("打开(&O)") : QStringLiteral("&Open");
        // The text as Qt draws it: a single "&" only marks the shortcut and vanishes, a double one
        // leaves one "&". This string is measured, while the raw one is given to the button.
        const QString drawn = ampersands ? QStringLiteral("Bass & Treble") : zh ? QStringLiteral("打开(O)") : QStringLiteral("Open");
        QAbstractButton *b = setup == QLatin1String("checkbox") ? static_cast<QAbstractButton *>(new QCheckBox(text, &window))
                                                                : new QPushButton(text, &window);
        // The width of 200 is provisional and serves to measure what the style takes for itself.
        // If the contents were 190 px wide, the frame would be 10, and a drawn text of 40 px would
        // lead to a final width of 50.
        b->setGeometry(10, 10, 200, 30);
        b->setStyleSheet(QStringLiteral("QCheckBox { color: #e0e0e0; }"));
        // The room the style leaves for the text, made as wide as it draws.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = text;
        // A check box also needs room for its indicator, so its contents rectangle is a different
        // sub-element; the indicator's room then counts as part of the frame.
        const QStyle::SubElement contents = qobject_cast<QCheckBox *>(b) ? QStyle::SE_CheckBoxContents
                                                                          : QStyle::SE_PushButtonContents;
        const int frame = 200 - b->style()->subElementRect(contents, &option, b).width();
        // One pixel less than the drawn text needs is enough to expect a report, which pins the
        // limit from both sides together with the exact fit.
        const int need = b->fontMetrics().horizontalAdvance(drawn) - (setup == QLatin1String("ampersandsShort") ? 1 : 0);
        b->setFixedWidth(need + frame);
    } else if (setup == QLatin1String("buddy") || setup == QLatin1String("nobuddy")) {
        QLabel *l = label(&window, QStringLiteral("文件名称(&N)："), QRect(10, 10, 200, 20));
        // The label is as wide as the text without its "&". With a buddy the mark is not drawn and
        // the text fits; without one QLabel draws the "&" as a character, and the text is too
        // wide.
        l->setFixedWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("文件名称(N)：")));
        if (setup == QLatin1String("buddy")) {
            auto *edit = new QLineEdit(&window);
            edit->setGeometry(10, 60, 100, 24);
            l->setBuddy(edit);
        }
    } else if (setup == QLatin1String("filledrows")) {
        QLabel *l = label(&window, QStringLiteral("预置1"), QRect(10, 10, 80, 30));
        QFont font;
        font.setPixelSize(14);
        l->setFont(font);
        // White on #4da5f8 gives the 2.61:1 named in the table. The label has no ring or gradient,
        // so a wrong colour pair would come from white strokes being taken for the face.
        l->setStyleSheet(QStringLiteral("QLabel { background: #4da5f8; color: #ffffff; }"));
    } else if (setup.startsWith(QLatin1String("tight"))) {
        const QString text = QStringLiteral("Playing");
        QFont font;
        font.setPixelSize(14);
        const QFontMetrics metrics(font);
        // The tight rectangle holds the ink alone, without the blank room a font's line height
        // adds above and below.
        const QRect glyphs = metrics.tightBoundingRect(text);
        // A 2 px ring right against the glyphs, above, below and at the sides.
        const QSize size(metrics.horizontalAdvance(text) + 6, glyphs.height() + 4);
        if (setup.startsWith(QLatin1String("tightlabel")) || setup == QLatin1String("tightfaint")) {
            QLabel *l = label(&window, text, QRect(QPoint(10, 10), size));
            l->setFont(font);
            l->setAlignment(Qt::AlignCenter);
            // The ring and the face are the same for both labels; only the text colour changes,
            // from white to #1c6f78, which is close to the face #06515a.
            l->setStyleSheet(QStringLiteral("QLabel { border: 2px solid #0fdaef; background: #06515a; color: %1; }")
                                 .arg(setup == QLatin1String("tightfaint") ? QStringLiteral("#1c6f78") : QStringLiteral("#ffffff")));
        } else {
            const bool dark = setup == QLatin1String("tightdark");
            auto *b = new myPushButton(&window);
            // White text on both faces: the dark gradient must pass and the light one must be
            // reported, although the bright ring around the glyphs is the same.
            b->setPixmaps(m_images.makeFace(setup, size.width(), size.height(), dark ? QColor("#0c7681") : QColor("#d9dbde"),
                                            dark ? QColor("#0a6570") : QColor("#aeb2b8"), QColor("#0fdaef"), 2),
                          QString(), QString());
            b->setTextColors(Qt::white, Qt::white, Qt::white);
            b->setFontPixelSize(14);
            b->setTextTopOffset(0);
            b->setTexts(text);
            b->move(10, 10);
        }
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList problems = TextChecks::problems(window.grab().toImage(), &window, QPoint(0, 0));
    if (found.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    } else {
        // Checked first because the loop below would pass on an empty list without testing
        // anything.
        QVERIFY2(!problems.isEmpty(), "no problem found");
        // The expected part must occur in every problem, so a further, unrelated report also fails
        // the row; the message then prints the whole list.
        for (const QString &p : problems)
            QVERIFY2(p.contains(found), qPrintable(problems.join('\n')));
    }
}

QTEST_MAIN(TestTextChecks)
#include "tst_TextChecks.moc"
