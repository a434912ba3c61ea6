#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "app/ThemeManager.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/PopupLineEdit.h"
#include "tests/support/Contrast.h"
#include "tests/support/KitImages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

class TestComBoxBtn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_uiScale = 1.0f; }

    void opensOnlyWithMoreThanOneItem();
    void sizesAndThemeColours();
    void doubleClickSelectsNothing();
    void listShowsWholeNames_data();
    void listShowsWholeNames();
    void faceFollowsTheFont_data();
    void faceFollowsTheFont();
    void longNameEndsInAnEllipsis_data();
    void longNameEndsInAnEllipsis();

private:
    KitImages m_images;
};

void TestComBoxBtn::opensOnlyWithMoreThanOneItem()
{
    QWidget window;
    window.resize(200, 80);
    auto *box = new ComBoxBtn(&window);
    box->setPixmaps(m_images.make("n", 120, 30, Qt::darkBlue), m_images.make("h", 120, 30, Qt::blue));
    box->addItem(QStringLiteral("A"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool openAtSignal = true;
    connect(box, &ComBoxBtn::signalclicked, [&] { openAtSignal = box->view()->isVisible(); });
    QSignalSpy clicked(box, &ComBoxBtn::signalclicked);
    QTest::mouseClick(box->display(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(clicked.count(), 1);
    QTest::qWait(50);
    QVERIFY(!box->view()->isVisible());

    box->addItem(QStringLiteral("B"));
    QTest::mouseClick(box->display(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(clicked.count(), 2);
    QVERIFY(!openAtSignal); // the page hears the click before the list opens
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
}

void TestComBoxBtn::sizesAndThemeColours()
{
    g_themeIndex = 1;
    ComBoxBtn gray;
    gray.setPixmaps(m_images.make("n2", 100, 26, Qt::lightGray), QString());
    QCOMPARE(gray.size(), QSize(100, 26));
    QCOMPARE(gray.display()->size(), QSize(88, 26)); // the arrow's 12 px stay free
    QVERIFY(gray.display()->styleSheet().endsWith(QStringLiteral("color:#2c2c2c")));
    g_themeIndex = 0;
    ComBoxBtn dark;
    dark.setPixmaps(m_images.make("n3", 100, 26, Qt::black), QString());
    QVERIFY(dark.display()->styleSheet().endsWith(QStringLiteral("color:#e2e1e1")));
    dark.setStrikeThrough(true, QStringLiteral("#ff0000"));
    QVERIFY(dark.display()->strikeThrough());
    QVERIFY(dark.display()->styleSheet().endsWith(QStringLiteral("color:#ff0000")));
    QVERIFY(dark.display()->isReadOnly());
}

void TestComBoxBtn::listShowsWholeNames_data()
{
    QTest::addColumn<QStringList>("names");
    const QString none = QStringLiteral("\u65e0"), fifth = QStringLiteral("\u9884\u7f6e5");
    QTest::newRow("the widest in the middle") << QStringList{none, QStringLiteral("Daily"), QStringLiteral("Bass Boost"), fifth};
    QTest::newRow("the widest first") << QStringList{QStringLiteral("Bass Boost"), none, QStringLiteral("Daily"), fifth};
    QTest::newRow("the widest last") << QStringList{none, QStringLiteral("Daily"), fifth, QStringLiteral("Bass Boost")};
    // More than the list shows at once: a scroll bar takes its share.
    QStringList many;
    for (int i = 1; i <= 24; ++i)
        many << QStringLiteral("Slot %1").arg(i);
    QTest::newRow("a long list, the widest last") << (many << QStringLiteral("Bass Boost Night"));
}

// A box narrower than the slot names it offers opens a list that shows
// each name whole.
void TestComBoxBtn::listShowsWholeNames()
{
    QFETCH(QStringList, names);
    QWidget window;
    window.resize(200, 80);
    auto *box = new ComBoxBtn(&window);
    box->setPixmaps(m_images.make("small", 40, 16, Qt::darkBlue), QString());
    box->addItems(names);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(box->display(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < names.size(); ++i) {
        list->scrollTo(box->model()->index(i, 0));
        // A row wider than the list is cut at its edge.
        const QRect row = list->visualRect(box->model()->index(i, 0)).intersected(list->viewport()->rect());
        QVERIFY2(row.width() >= metrics.horizontalAdvance(names[i]) + 4,
                 qPrintable(QStringLiteral("%1: %2 px row").arg(names[i]).arg(row.width())));
    }
    box->hidePopup();
}

void TestComBoxBtn::faceFollowsTheFont_data()
{
    QTest::addColumn<int>("theme"); // switched to at twice the scale, and back
    QTest::newRow("dark") << 0;
    QTest::newRow("gray") << 1;
}

// The theme's sheet gives every text its font, sized by the scale: a theme
// applied after the box is built refits the face, stretching it to hold a
// larger text with air and giving the image its own height back for a
// smaller one. Read from what the box paints.
void TestComBoxBtn::faceFollowsTheFont()
{
    QFETCH(int, theme);
    struct Restore {
        ~Restore()
        {
            g_uiScale = 1.0f;
            g_themeIndex = 0;
            qApp->setStyleSheet(QString());
        }
    } restore;
    g_themeIndex = 0;
    applyTheme(0);
    QWidget window;
    window.resize(300, 120);
    auto *box = new ComBoxBtn(&window);
    box->setPixmaps(m_images.make("font", 160, 24, Qt::darkBlue), QString());
    box->addItem(QStringLiteral("Hgjy"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int startHeight = box->height();
    const int startPixels = box->display()->font().pixelSize();
    QVERIFY(startPixels > 0);

    // The rows the text's strokes ink, in the box as drawn.
    const auto inkRows = [&](int *first, int *last) {
        const QImage shot = window.grab(QRect(box->mapTo(&window, QPoint()), box->size())).toImage();
        const QRgb face = QColor(Qt::darkBlue).rgb();
        *first = -1;
        *last = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < box->display()->width(); ++x)
                if (contrastRatio(shot.pixel(x, y), face) > 1.5) {
                    *first = *first < 0 ? y : *first;
                    *last = y;
                    break;
                }
    };
    for (float scale : {2.0f, 1.0f}) {
        g_uiScale = scale;
        g_themeIndex = scale > 1.0f ? theme : 0;
        applyTheme(g_themeIndex);
        QTRY_COMPARE(box->display()->font().pixelSize(), qRound(startPixels * scale));
        const QFontMetrics metrics(box->display()->font());
        int first = 0, last = 0;
        inkRows(&first, &last);
        const QString what = QStringLiteral("%1 px font: ink on rows %2..%3 of a %4 px box")
                                 .arg(metrics.height()).arg(first).arg(last).arg(box->height());
        QVERIFY2(first >= 1 && last <= box->height() - 2, qPrintable(what));
        // The whole text shows, not a slice of it.
        QVERIFY2(last - first + 1 >= metrics.tightBoundingRect(QStringLiteral("Hgjy")).height() - 1, qPrintable(what));
        QCOMPARE(box->display()->height(), box->height());
        QCOMPARE(box->display()->width(), 160 - 12);
        if (scale > 1.0f)
            QVERIFY2(box->height() > startHeight, qPrintable(what));
        else
            QCOMPARE(box->height(), startHeight);
    }
}

void TestComBoxBtn::longNameEndsInAnEllipsis_data()
{
    QTest::addColumn<bool>("struck");
    QTest::newRow("plain") << false;
    QTest::newRow("struck through") << true;
}

// A name the display cannot hold keeps its start and ends in an ellipsis at
// its right end, struck through or not.
void TestComBoxBtn::longNameEndsInAnEllipsis()
{
    QFETCH(bool, struck);
    QWidget window;
    window.resize(200, 80);
    auto *box = new ComBoxBtn(&window);
    box->setPixmaps(m_images.make("narrow", 90, 26, Qt::darkBlue), QString());
    box->addItem(QStringLiteral("BASS BOOST NIGHT"));
    if (struck)
        box->setStrikeThrough(true, QStringLiteral("#e2e1e1"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PopupLineEdit *display = box->display();
    QVERIFY(display->fontMetrics().horizontalAdvance(display->text()) > display->width());
    // The display as it shows on the face (it reaches a row below it).
    const QRect shown = QRect(display->mapTo(&window, QPoint()), display->size())
                            .intersected(QRect(box->mapTo(&window, QPoint()), box->size()));
    const QImage shot = window.grab(shown).toImage();
    QVector<int> line;
    if (struck)
        line << display->height() / 2 + display->mapTo(&window, QPoint()).y() - shown.top();
    const QString why = inkEndsInEllipsis(shot, QColor(Qt::darkBlue).rgb(), shot.rect(), line);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Air at both ends: a centred text cut by the display's edges runs to them.
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
            if (!line.contains(y) && contrastRatio(shot.pixel(x, y), QColor(Qt::darkBlue).rgb()) > 1.5) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    QVERIFY2(first > 2 && last < shot.width() - 3,
             qPrintable(QStringLiteral("ink at %1..%2 of a %3 px display").arg(first).arg(last).arg(shot.width())));
}

void TestComBoxBtn::doubleClickSelectsNothing()
{
    ComBoxBtn box;
    box.addItem(QStringLiteral("Channel 1"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseDClick(box.display(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QVERIFY(!box.display()->hasSelectedText());
    QCOMPARE(box.currentText(), QStringLiteral("Channel 1"));
    QCOMPARE(box.display()->text(), QStringLiteral("Channel 1"));
}

QTEST_MAIN(TestComBoxBtn)
#include "tst_ComBoxBtn.moc"
