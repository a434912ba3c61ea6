/*
 * Checks the image button by what it paints, the signals it sends and the size it takes. Most
 * picture checks give each state image its own plain colour, so that one sampled pixel tells which
 * image is showing; the caption checks draw white text on a black face and look for the light
 * columns. Hover is produced by moving the pointer or by sending the Enter and Leave events
 * directly. The scale global is shared by all tests, so the one that changes it puts it back at
 * once.
 */
#include "device/DisplayScale.h"
#include "widgets/myPushButton.h"
#include "tests/support/KitImages.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

class TestMyPushButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWidgetTests(); }

    void stateImagesFollowHoverAndSelection();
    void missingImagesAndFallbacks();
    void signalsFromTheMouse();
    void disabledButtonEntersWithoutHover();
    void selectedMirrorsCheckedOnlyWhenCheckable();
    void ownStyleReplacedAfter100ms();
    void captionDrawnOnce();
    void sizeFollowsScale();
    void longCaptionElidedWithTip_data();
    void longCaptionElidedWithTip();
    void widthFollowsCaption_data();
    void widthFollowsCaption();

private:
    KitImages m_images;
};

// Returns with the widget hovered on any platform. sendEvent delivers at once, and Qt sets the
// under-mouse flag while delivering the Enter event, so a later leave() finds the flag set even
// when the event was made here.
static void enter(QWidget &w)
{
    QTest::mouseMove(&w, QPoint(w.width() / 2, w.height() / 2));
    if (!w.underMouse()) { // some platforms only report the pointer on a real move
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(w.mapToGlobal(QPoint(1, 1))));
        QApplication::sendEvent(&w, &e);
    }
}

// The counterpart of enter(): the pointer goes to another widget, and a Leave event is sent only
// if the move did not already clear the flag. The other widget must not lie over or under the
// first one.
static void leave(QWidget &w, QWidget &elsewhere)
{
    QTest::mouseMove(&elsewhere, QPoint(2, 2));
    if (w.underMouse()) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&w, &e);
    }
}

void TestMyPushButton::stateImagesFollowHoverAndSelection()
{
    const QString normal = m_images.make("n", 40, 20, Qt::red);
    const QString hover = m_images.make("h", 80, 40, Qt::green); // scaled to the normal size
    const QString selected = m_images.make("s", 40, 20, Qt::blue);
    const QString selectedHover = m_images.make("sh", 40, 20, Qt::yellow);

    QWidget window;
    window.resize(200, 100);
    auto *button = new myPushButton(&window);
    auto *other = new QWidget(&window);
    // Clear of the button, which covers 40 x 20 at the window's origin, so that moving here really
    // leaves it.
    other->setGeometry(100, 50, 50, 40);
    button->setPixmaps(normal, hover, selected, selectedHover, QString(), QString());
    QCOMPARE(button->size(), QSize(40, 20));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint centre(20, 10);
    QCOMPARE(pixelAt(*button, centre), QColor(Qt::red));
    enter(*button);
    QCOMPARE(pixelAt(*button, centre), QColor(Qt::green));
    // Selected while still hovered, so the fourth image is due; once the pointer leaves, the plain
    // selected one is.
    button->setSelected(true, false);
    QCOMPARE(pixelAt(*button, centre), QColor(Qt::yellow));
    leave(*button, *other);
    QCOMPARE(pixelAt(*button, centre), QColor(Qt::blue));
    // A click leaves the own selection flag alone.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(button->isSelected());
}

void TestMyPushButton::missingImagesAndFallbacks()
{
    const QString normal = m_images.make("n2", 30, 30, Qt::red);
    const QString selected = m_images.make("s2", 30, 30, Qt::blue);
    myPushButton button;
    // No hover image, empty selected-hover: selected-hover shows the selected image.
    button.setPixmaps(normal, QStringLiteral("/no/such/image"), selected, QString(), QString(), QString());
    button.setTextColors(Qt::black, Qt::magenta, Qt::white, QColor());
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Sent straight to the button, so the result does not depend on where the real pointer is.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &e);
    const QColor hovered = pixelAt(button, QPoint(2, 2));
    QVERIFY2(hovered != QColor(Qt::red), "hover without an image shows no image");
    // No Leave was sent, so the button is still hovered and this asks for the selected-hover
    // image.
    button.setSelected(true, false);
    QCOMPARE(pixelAt(button, QPoint(2, 2)), QColor(Qt::blue));

    // Never given images: only the window-coloured text rectangle.
    myPushButton bare;
    bare.resize(30, 30);
    bare.setTexts(QStringLiteral("x"));
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    QCOMPARE(pixelAt(bare, QPoint(15, 15)), bare.palette().color(QPalette::Window));
}

void TestMyPushButton::signalsFromTheMouse()
{
    const QString normal = m_images.make("n3", 40, 20, Qt::red);
    QWidget window;
    window.resize(120, 60);
    auto *button = new myPushButton(&window);
    auto *buddy = new QWidget(&window);
    buddy->setFocusPolicy(Qt::StrongFocus);
    buddy->setGeometry(60, 0, 40, 40);
    button->setPixmaps(normal, normal, normal, QString(), QString(), QString());
    button->buddy = buddy;
    window.show();
    // Keyboard focus exists only in an active window, so without this the buddy could never be
    // seen to take it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy right(button, &myPushButton::rightButtonClicked);
    QSignalSpy doubled(button, &myPushButton::doubleClicked);

    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY(buddy->hasFocus());

    QTest::mouseClick(button, Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
    // Still the one click from before: the right button reports through its own signal, which
    // carries the global position, and must not count as a click.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toPoint(), button->mapToGlobal(QPoint(7, 9)));

    QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(button->m_value.toInt(), 0);
}

void TestMyPushButton::disabledButtonEntersWithoutHover()
{
    const QString normal = m_images.make("n4", 20, 20, Qt::red);
    const QString hover = m_images.make("h4", 20, 20, Qt::green);
    myPushButton button;
    button.setPixmaps(normal, hover, QString(), QString(), QString(), QString());
    button.setEnabled(false);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy entered(&button, &myPushButton::mouseEntered);
    QSignalSpy left(&button, &myPushButton::mouseLeaved);
    // The colour at half opacity depends on what lies beneath, so the picture before the event
    // serves as the reference in place of a fixed colour.
    const QColor before = pixelAt(button, QPoint(10, 10));
    QVERIFY(before != QColor(Qt::red)); // the normal image at half opacity
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // Qt withholds mouse button events from a disabled widget but still delivers Enter and Leave,
    // so both signals are due while the hover image must stay away.
    QApplication::sendEvent(&button, &e);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(pixelAt(button, QPoint(10, 10)), before);
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(&button, &out);
    QCOMPARE(left.count(), 1);
}

void TestMyPushButton::selectedMirrorsCheckedOnlyWhenCheckable()
{
    myPushButton plain;
    QSignalSpy entered(&plain, &myPushButton::mouseEntered);
    plain.setSelected(true, false);
    QVERIFY(plain.isSelected());
    QVERIFY(!plain.isChecked());
    QCOMPARE(entered.count(), 0);
    // The button is already selected, so the signal comes from the second argument and not from a
    // change of state.
    plain.setSelected(true, true);
    QCOMPARE(entered.count(), 1);

    myPushButton checkable;
    checkable.setCheckable(true);
    checkable.setSelected(true, false);
    QVERIFY(checkable.isChecked());
    checkable.setSelected(false, false);
    QVERIFY(!checkable.isChecked());
}

// The forms give the buttons their caption as the push button's text too:
// the style's button under the image is painted without it, so that only the
// caption shows, laid out once.
void TestMyPushButton::captionDrawnOnce()
{
    // With a transparent image the style's button shows through, so a second caption painted by it
    // would make the two pictures differ.
    const QString clear = m_images.make("clear", 60, 30, Qt::transparent);
    myPushButton withText, without;
    for (myPushButton *b : {&withText, &without}) {
        b->setPixmaps(clear, clear, clear);
        b->setTexts(QStringLiteral("OK"));
    }
    withText.setText(QStringLiteral("OK"));
    QCOMPARE(withText.grab().toImage(), without.grab().toImage());
    // A label-mode button is the push button itself and shows its text.
    myPushButton label;
    label.setLabelMode(true);
    label.setText(QStringLiteral("OK"));
    myPushButton empty;
    empty.setLabelMode(true);
    // Images of different sizes compare unequal, so both labels get one size and only the text can
    // make the difference.
    empty.resize(label.size());
    QVERIFY(label.grab().toImage() != empty.grab().toImage());
}

void TestMyPushButton::ownStyleReplacedAfter100ms()
{
    myPushButton button;
    button.setStyleSheet(QStringLiteral("QPushButton{background:red;}"));
    // The sheet is replaced later from the event loop, which this macro keeps running while it
    // polls; 2000 ms is only the longest wait allowed.
    QTRY_COMPARE_WITH_TIMEOUT(button.styleSheet(), QStringLiteral("QPushButton{background:transparent;}"), 2000);
    button.setLabelMode(true);
    QVERIFY(!button.isEnabled());
    QCOMPARE(button.styleSheet(), QStringLiteral("background:transparent;border:none;"));
    button.setLabelMode(false);
    QVERIFY(button.isEnabled());
}

void TestMyPushButton::sizeFollowsScale()
{
    const QString normal = m_images.make("n5", 41, 20, Qt::red);
    g_uiScale = 1.5f;
    myPushButton button;
    button.setPixmaps(normal, QString(), QString(), QString(), QString(), QString());
    // Put back before the first check, because a failing QCOMPARE returns from the test at once
    // and would leave 1.5 to the tests after it.
    g_uiScale = 1.0f;
    QCOMPARE(button.size(), QSize(61, 30)); // trunc(41 x 1.5) by trunc(20 x 1.5)
    // Equal minimum and maximum sizes mean a layout can neither stretch nor squeeze the button.
    QCOMPARE(button.minimumSize(), button.maximumSize());
}

// Columns of the button's picture where the caption left light pixels.
static QPair<int, int> captionColumns(myPushButton &button)
{
    const QImage shot = button.grab().toImage();
    // Both stay -1 when no pixel is light, so callers check first >= 0 before they trust the
    // range. Otherwise both ends are inclusive, counted from the button's left edge. It works only
    // for a light caption on a dark face.
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) > 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

void TestMyPushButton::longCaptionElidedWithTip_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("elide");
    QTest::addColumn<bool>("tip");
    // True when the outermost column on both sides stays dark; false when the caption reaches at
    // least one of them.
    QTest::addColumn<bool>("clearOfTheSides");
    // A named caption is its tip whether it fits or not.
    QTest::newRow("fits") << "Night" << true << true << true;
    QTest::newRow("too long: ellipsis, whole caption as tip") << "WWWWWWWWWW" << true << true << true;
    // Without the option a long caption is cut at both sides, as the kit draws it.
    QTest::newRow("too long, no eliding") << "WWWWWWWWWW" << false << false << false;
}

void TestMyPushButton::longCaptionElidedWithTip()
{
    QFETCH(QString, caption);
    QFETCH(bool, elide);
    QFETCH(bool, tip);
    QFETCH(bool, clearOfTheSides);
    myPushButton button;
    button.setPixmaps(m_images.make("e1", 60, 30, Qt::black), QString(), QString());
    button.setTextColors(Qt::white, Qt::white, Qt::white);
    button.setFontPixelSize(14);
    button.setElideCaption(elide);
    button.setTexts(caption);
    QCOMPARE(button.toolTip(), tip ? caption : QString());
    const QPair<int, int> columns = captionColumns(button);
    QVERIFY(columns.first >= 0);
    // On a button 60 px wide the caption is clear of the sides when its light columns lie within 1
    // to 58.
    QCOMPARE(columns.first > 0 && columns.second < button.width() - 1, clearOfTheSides);
    // The tip follows every new caption.
    button.setTexts(QStringLiteral("Day"));
    QCOMPARE(button.toolTip(), tip ? QStringLiteral("Day") : QString());
}

void TestMyPushButton::widthFollowsCaption_data()
{
    QTest::addColumn<int>("face");
    // The least width passed to fitWidthToCaption; it takes the place of the face's width and may
    // be smaller.
    QTest::addColumn<int>("least");   // -1: the face's width
    QTest::addColumn<QString>("caption");
    QTest::newRow("caption inside its face") << 60 << -1 << "Ab";
    QTest::newRow("caption outgrows its face") << 40 << -1 << "Master Volume";
    // A floating button narrower than its face, as the bridge buttons are.
    QTest::newRow("least width under the face") << 60 << 30 << "PB";
    QTest::newRow("caption outgrows least width and face") << 60 << 30 << "Master Volume";
}

// The button is as wide as its caption needs with 4 px of air at each end,
// and its face lies under the whole button, caption ends included; a short
// caption again gives the width back.
void TestMyPushButton::widthFollowsCaption()
{
    QFETCH(int, face);
    QFETCH(int, least);
    QFETCH(QString, caption);
    constexpr int air = 4;
    QWidget window;
    window.resize(240, 60);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // Blue behind a black face: a button column the face fails to cover shows up as blue in the
    // window's picture.
    palette.setColor(QPalette::Window, Qt::blue);
    window.setPalette(palette);
    auto *button = new myPushButton(&window);
    button->move(10, 10);
    button->setPixmaps(m_images.make(QStringLiteral("w%1").arg(face), face, 24, Qt::black), QString(), QString());
    button->setTextColors(Qt::white, Qt::white, Qt::white);
    button->setFontPixelSize(14);
    button->setTexts(caption);
    // Called once the font and the caption are set, since both decide the width.
    button->fitWidthToCaption(least);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Measured in the caption's own font, which setFontPixelSize has changed, so the expected
    // width matches what is painted.
    const QFontMetrics metrics(button->captionFont());
    const int need = metrics.horizontalAdvance(caption);
    // With a face of 60 and a caption of 20 px the need is 28: least -1 gives 60, least 30 gives
    // 30. A caption of 100 px gives 108 in both cases.
    const int wanted = qMax(least < 0 ? face : least, need + 2 * air);
    QCOMPARE(button->width(), wanted);
    const QImage shot = window.grab().toImage();
    // The button's first and last columns, in window coordinates; y 22 is the middle of the 24 px
    // face placed at y 10. The air keeps the caption out of both columns.
    for (int x : {10, 10 + button->width() - 1})
        QCOMPARE(shot.pixelColor(x, 22), QColor(Qt::black));
    const QPair<int, int> columns = captionColumns(*button);
    QVERIFY(columns.first >= 0);
    // One pixel of the air is allowed to the glyphs on each side. For a width of 60 the light
    // columns may run from 3 to 56, which leaves three dark columns at either end.
    QVERIFY2(columns.first >= air - 1 && columns.second <= button->width() - air,
             qPrintable(QStringLiteral("caption at %1..%2 of %3").arg(columns.first).arg(columns.second).arg(button->width())));

    button->setTexts(QStringLiteral("Ab"));
    button->fitWidthToCaption(least);
    // The same rule as above, now with the short caption, so a width grown for a long one must not
    // stick.
    QCOMPARE(button->width(), qMax(least < 0 ? face : least, metrics.horizontalAdvance(QStringLiteral("Ab")) + 2 * air));
}

// Makes the QApplication the widgets need and runs the private slots in the order declared; a slot
// ending in _data fills the rows for the test of that name.
QTEST_MAIN(TestMyPushButton)
#include "tst_myPushButton.moc"
