/*
 * Checks the combo box button with simulated mouse clicks on its display line: when the list
 * opens, how the box is sized and coloured, and how wide the list's rows are. The pictures come
 * from one shared KitImages member, and the box takes its size from them. The scale and theme
 * globals are shared state, so they are set before the boxes checked against them are built.
 */
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/PopupLineEdit.h"
#include "KitImages.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QtTest>

class TestComBoxBtn : public QObject
{
    Q_OBJECT

private slots:
    // At scale 1 a 100 x 26 picture gives a 100 x 26 box, so the sizes below can be written in
    // picture pixels.
    void initTestCase() { g_uiScale = 1.0f; }

    void opensOnlyWithMoreThanOneItem();
    void sizesAndThemeColours();
    void doubleClickSelectsNothing();
    void listShowsWholeNames();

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

    // Starts true, so the check after the second click passes only if the handler ran and found
    // the list closed.
    bool openAtSignal = true;
    connect(box, &ComBoxBtn::signalclicked, [&] { openAtSignal = box->view()->isVisible(); });
    QSignalSpy clicked(box, &ComBoxBtn::signalclicked);
    QTest::mouseClick(box->display(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(clicked.count(), 1);
    // A list that must stay closed cannot be polled for, so the test gives a late one 50 ms to
    // appear.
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
    // The strike-through colour has to end the sheet, where the theme's colour stood before.
    QVERIFY(dark.display()->styleSheet().endsWith(QStringLiteral("color:#ff0000")));
    QVERIFY(dark.display()->isReadOnly());
}

// A box narrower than the slot names it offers opens a list that shows
// each name whole.
void TestComBoxBtn::listShowsWholeNames()
{
    QWidget window;
    window.resize(200, 80);
    auto *box = new ComBoxBtn(&window);
    box->setPixmaps(m_images.make("small", 40, 16, Qt::darkBlue), QString());
    const QStringList names = {QStringLiteral("\u65e0"), QStringLiteral("Daily"), QStringLiteral("Bass Boost"),
                               QStringLiteral("\u9884\u7f6e5")};
    box->addItems(names);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(box->display(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < names.size(); ++i) {
        // A row wider than the list is cut at its edge.
        const QRect row = list->visualRect(box->model()->index(i, 0)).intersected(list->viewport()->rect());
        // The visible part of the row has to hold the name's advance plus 4 px, measured in the
        // list's own font.
        QVERIFY2(row.width() >= metrics.horizontalAdvance(names[i]) + 4,
                 qPrintable(QStringLiteral("%1: %2 px row").arg(names[i]).arg(row.width())));
    }
    box->hidePopup();
}

void TestComBoxBtn::doubleClickSelectsNothing()
{
    ComBoxBtn box;
    box.addItem(QStringLiteral("Channel 1"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Qt's line edit selects the word under a double click by default; the display must not, and
    // the current item must stay as it was.
    QTest::mouseDClick(box.display(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QVERIFY(!box.display()->hasSelectedText());
    QCOMPARE(box.currentText(), QStringLiteral("Channel 1"));
    QCOMPARE(box.display()->text(), QStringLiteral("Channel 1"));
}

QTEST_MAIN(TestComBoxBtn)
#include "tst_comboxbtn.moc"
