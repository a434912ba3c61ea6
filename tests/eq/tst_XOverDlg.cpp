// The crossover overview window: its table from a fixture image, the
// output page's redraws refreshing it, and the frameless window's buttons,
// edges, moving and double click.

#include "app/ThemeManager.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "eq/EQForm.h"
#include "eq/HLP_Dlg.h"
#include "eq/XOverDlg.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Delivers the event synchronously through sendEvent, so a check on the next line sees its effect.
// The global position comes from where the widget stands now. A drag that moves its own window
// therefore has to build its events by hand, as edges() does.
void mouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QString cell(XOverDlg &d, int row, int column)
{
    QTableWidgetItem *item = d.table()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

// Each test builds its own XOverDlg. The dialog fills its table from g_workImage while it is
// constructed and later takes in changes when refreshTable runs, so a test writes its records
// first and builds the dialog afterwards. The window tests send mouse events straight to the
// dialog and compare its geometry, cursor and maximised state.
class TestXOverDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        // Types 36 and 37 keep an empty name so that a row can check what a nameless type shows.
        // Another type's name tells its number, for example "T22".
        for (int t = 0; t < kChannelTypeCount; ++t)
            g_channelTypeNames[t] = t == 36 || t == 37 ? QString() : QStringLiteral("T%1").arg(t);
    }

    // Qt Test calls this before each test function and again before each data row, so a record
    // written by one row doesn't reach the next. Output 0 is made current, which is the output the
    // page edits in outputPageRedraws().
    void init()
    {
        initParameterImage();
        g_currentOutputChannel = 0;
    }

    // The inner scope ends the dialog's life before the last check, which shows that the
    // destructor clears g_xoverDialog again.
    void registersItselfWhileItExists()
    {
        QVERIFY(!g_xoverDialog);
        {
            XOverDlg d;
            QCOMPARE(g_xoverDialog, &d);
            QCOMPARE(d.windowTitle(), QStringLiteral("X-Over分频数据"));
            QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(d.table()->rowCount(), kOutputCount);
            QCOMPARE(d.table()->columnCount(), 8);
            QVERIFY(d.table()->horizontalHeader()->stretchLastSection());
            QCOMPARE(d.table()->horizontalHeaderItem(2)->text(), QStringLiteral("高通频率(Hz)"));
            QCOMPARE(d.table()->horizontalHeaderItem(7)->text(), QStringLiteral("相位"));
            QCOMPARE(d.table()->item(5, 3)->textAlignment(), int(Qt::AlignCenter));
            for (auto *b : d.findChildren<QPushButton *>())
                QCOMPARE(b->size(), QSize(20, 20));
        }
        QVERIFY(!g_xoverDialog);
    }

    // One output's row from its record: crossover, gain in whole decibels,
    // phase; a slope past 8 reads off as 8 does, a type without a name an
    // empty cell.
    void rowTexts_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("hpf");
        QTest::addColumn<int>("hpSlope");
        QTest::addColumn<int>("lpf");
        QTest::addColumn<int>("lpSlope");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QStringList>("texts");
        // Gain is stored in tenths with 600 as 0 dB: 605 / 10 gives 60, less 60 is 0.0. A slope
        // below 8 stands for (slope + 1) * 6 dB per octave, so 3 reads "-24", while 8 reads as
        // off.
        QTest::newRow("typical") << 0 << 1 << 80 << 3 << 20000 << 8 << 605 << 0
                                 << QStringList{"CH-1", "T1", "80", "-24", "20000", "关闭", "0.0", "正相"};
        // These are the lowest and the highest slope that still filter: 0 gives -6 and 7 gives
        // -48. A gain of 480 gives 48 - 60 = -12.0.
        QTest::newRow("slopes at the ends") << 6 << 22 << 20 << 0 << 120 << 7 << 480 << 1
                                            << QStringList{"CH-7", "T22", "20", "-6", "120", "-48", "-12.0", "反相"};
        // 595 is -0.5 dB; the whole-decibel rule drops the half before the offset
        QTest::newRow("tenths dropped") << 11 << 0 << 1000 << 9 << 2000 << 255 << 595 << 7
                                        << QStringList{"CH-12", "T0", "1000", "关闭", "2000", "关闭", "-1.0", "反相"};
        // Type 36 has an empty name from initTestCase(), so its cell exists but holds no text. A
        // gain of 720 gives 72 - 60 = 12.0.
        QTest::newRow("unnamed type") << 23 << 36 << 25 << 1 << 19000 << 2 << 720 << 0
                                      << QStringList{"CH-24", "", "25", "-12", "19000", "-18", "12.0", "正相"};
        // Type 200 has no entry in the name table, and the row expects an empty cell for it too. A
        // gain of 0 gives 0 - 60 = -60.0.
        QTest::newRow("type past the names") << 12 << 200 << 20 << 8 << 20000 << 8 << 0 << 0
                                             << QStringList{"CH-13", "", "20", "关闭", "20000", "关闭", "-60.0", "正相"};
    }
    void rowTexts()
    {
        QFETCH(int, output);
        QFETCH(int, type);
        QFETCH(int, hpf);
        QFETCH(int, hpSlope);
        QFETCH(int, lpf);
        QFETCH(int, lpSlope);
        QFETCH(int, gain);
        QFETCH(int, phase);
        QFETCH(QStringList, texts);
        setChannelType(output, type);
        OutputChannelRecord &r = g_workImage.outputs[output];
        // The values are positional, so they depend on the member order of the crossover record:
        // frequency, a middle value and slope for the high pass, then the same for the low pass.
        // The middle values 1 and 2 have no column in the table.
        r.crossover = {quint16(hpf), 1, quint8(hpSlope), quint16(lpf), 2, quint8(lpSlope)};
        r.gain = quint16(gain);
        r.phase = quint8(phase);
        // The dialog is created after the record is complete. No refresh follows, so the texts
        // below are those the constructor wrote.
        XOverDlg d;
        for (int c = 0; c < 8; ++c)
            QCOMPARE(cell(d, output, c), texts.at(c));
    }

    // Without create the cells stay and only their texts follow the image.
    void refreshKeepsTheCells()
    {
        // The item's address is kept and compared before its text is read. If refreshTable(false)
        // replaced the items, the pointer check would fail first and the stale item would not be
        // read.
        XOverDlg d;
        QTableWidgetItem *item = d.table()->item(3, 2);
        g_workImage.outputs[3].crossover.highPassFrequency = 345;
        d.refreshTable(false);
        QCOMPARE(d.table()->item(3, 2), item);
        QCOMPARE(item->text(), QStringLiteral("345"));
    }

    // The output page's redraws refresh the window first; without a window
    // (or with the pointer holding some other object) they touch no table.
    void outputPageRedraws()
    {
        // The page is shown and exposed because the later edit depends on real keyboard focus in
        // one of its fields.
        EQForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.reloadFromRecord(false);

        QObject stranger;
        // g_xoverDialog can hold a plain QObject, so the page has to check the object's type
        // before using it as a crossover window.
        g_xoverDialog = &stranger;
        page.SLOT_Update_EQMap(-1); // not a crossover window: left alone
        g_xoverDialog = nullptr;
        page.SLOT_Update_EQMap(-1);

        // The dialog lives on the heap so that it can be destroyed in the middle of the test while
        // the page stays alive.
        auto d = std::make_unique<XOverDlg>();
        // The table doesn't watch the image: after this direct write the cell still shows the old
        // "0.0". The new gain appears with the next redraw, as 700 / 10 - 60 = 10.0.
        g_workImage.outputs[0].gain = 700;
        QCOMPARE(cell(*d, 0, 6), QStringLiteral("0.0"));
        // a high-pass edit in the page's panel reaches the table
        NumSpin *spin = page.highPassPanel()->findChild<NumSpin *>(QStringLiteral("QSP_Hi_Freq"));
        QVERIFY(spin);
        // Makes sure 123 isn't there beforehand, so that the match further down can come from the
        // edit alone.
        QVERIFY(cell(*d, 0, 2) != QStringLiteral("123"));
        // The field must hold focus before clearFocus() can take it away. Selecting the text first
        // makes the typed digits replace the old number instead of joining it.
        spin->setFocus(Qt::MouseFocusReason);
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("123"));
        spin->clearFocus(); // leaving the field commits it
        QCOMPARE(int(g_workImage.outputs[0].crossover.highPassFrequency), 123);
        QCOMPARE(cell(*d, 0, 2), QStringLiteral("123"));
        // The gain written earlier shows up as well, so the redraw refreshed more than the edited
        // high-pass cell.
        QCOMPARE(cell(*d, 0, 6), QStringLiteral("10.0"));
        // Destroying the dialog also clears g_xoverDialog, which the redraw below relies on.
        d.reset();
        page.SLOT_Update_EQMap(-1); // the window is gone: nothing dangles
    }

    // One button both maximises and restores. Its selected state and tooltip have to follow the
    // dialog's own flag, and restoring must give back exactly the geometry from before the first
    // click.
    void titleButtons()
    {
        XOverDlg d;
        d.move(100, 100);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *max = d.findChild<myPushButton *>(QStringLiteral("btnMenu_Max"));
        const QRect normal = d.geometry();
        QTest::mouseClick(max, Qt::LeftButton);
        QVERIFY(d.isMaximisedByButton());
        QVERIFY(max->isSelected());
        QCOMPARE(max->toolTip(), QStringLiteral("还原"));
        // the available area, but never below the window's minimum size
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(d.geometry().topLeft(), area.topLeft());
        QCOMPARE(d.size(), area.size().expandedTo(d.minimumSize()));
        QTest::mouseClick(max, Qt::LeftButton);
        QVERIFY(!d.isMaximisedByButton());
        QVERIFY(!max->isSelected());
        QCOMPARE(max->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(d.geometry(), normal);

        // The spy is connected before the click so that it catches the signal. The dialog is a
        // stack object and is still read afterwards: closing hides it and emits closeDlg once.
        QSignalSpy closed(&d, &XOverDlg::closeDlg);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnMenu_Close")), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!d.isVisible());
    }

    // The samples pin down the double-click band: y = 30 lies inside it, while 3 belongs to the
    // top resize edge and 61 is already below. A limit moved past one of these points makes a row
    // fail.
    void doubleClickBand_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("in the band") << 30 << true;
        QTest::newRow("top edge") << 3 << false;
        QTest::newRow("below the band") << 61 << false;
    }
    void doubleClickBand()
    {
        QFETCH(int, y);
        QFETCH(bool, toggles);
        XOverDlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        mouse(&d, QEvent::MouseButtonDblClick, QPoint(300, y), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(d.isMaximisedByButton(), toggles);
    }

    void edges_data()
    {
        QTest::addColumn<QPoint>("press"); // local
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<Qt::CursorShape>("cursor");
        // The dragged edge goes to the pointer: a right or bottom edge ends
        // one pixel before it, a left or top edge starts at it.
        QTest::addColumn<QSize>("grow");   // size change
        QTest::addColumn<QPoint>("shift"); // position change
        // The window is 1024 wide. The pointer ends at 1022 + 40 = 1062, the last column becomes
        // 1061 and the width 1062, so the window grows by 38 and not by the 40 dragged.
        QTest::newRow("right edge") << QPoint(1022, 300) << QPoint(40, 0) << Qt::SizeHorCursor
                                    << QSize(38, 0) << QPoint(0, 0);
        QTest::newRow("bottom edge") << QPoint(500, 628) << QPoint(0, 30) << Qt::SizeVerCursor
                                     << QSize(0, 28) << QPoint(0, 0);
        // Both axes follow the same rule in one drag: 1021 + 20 - 1024 = 17 and 627 + 10 - 630 =
        // 7.
        QTest::newRow("corner") << QPoint(1021, 627) << QPoint(20, 10) << Qt::SizeFDiagCursor
                                << QSize(17, 7) << QPoint(0, 0);
        // The pointer ends at 1 - 50 = -49, which becomes the new left edge. Position and width
        // change by the same 49, so the right edge stays where it was.
        QTest::newRow("left edge outward") << QPoint(1, 300) << QPoint(-50, 0) << Qt::SizeHorCursor
                                           << QSize(49, 0) << QPoint(-49, 0);
        // Dragging inward would make the window narrower than its minimum. Neither size nor
        // position may change then, or the window would slide along with the pointer.
        QTest::newRow("left edge below the minimum") << QPoint(1, 300) << QPoint(50, 0) << Qt::SizeHorCursor
                                                     << QSize(0, 0) << QPoint(0, 0);
        QTest::newRow("top edge outward") << QPoint(500, 1) << QPoint(0, -20) << Qt::SizeVerCursor
                                          << QSize(0, 19) << QPoint(0, -19);
        // A press inside the title band moves the window by the full drag without resizing it, and
        // the cursor stays an arrow.
        QTest::newRow("title band moves") << QPoint(300, 30) << QPoint(60, 25) << Qt::ArrowCursor
                                          << QSize(0, 0) << QPoint(60, 25);
    }
    void edges()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, drag);
        QFETCH(Qt::CursorShape, cursor);
        QFETCH(QSize, grow);
        QFETCH(QPoint, shift);
        XOverDlg d;
        d.move(200, 200);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QRect before = d.geometry();
        // A move without a button comes first because hovering is what sets the resize cursor
        // checked next.
        mouse(&d, QEvent::MouseMove, press, Qt::NoButton, Qt::NoButton);
        QCOMPARE(d.cursor().shape(), cursor);
        mouse(&d, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        // Taken before the drag starts. Left and top drags move the window, so mapping the point
        // later would give a different screen position.
        const QPoint globalPress = d.mapToGlobal(press);
        // the events carry the pointer's screen position; the local one is
        // taken against the window where it stood at the press
        QMouseEvent move(QEvent::MouseMove, press + drag, globalPress + drag, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&d, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, press + drag, globalPress + drag, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &release);
        QCOMPARE(d.size(), before.size() + grow);
        QCOMPARE(d.pos(), before.topLeft() + shift);
        // The cursor goes back to the arrow on release, even where the pointer still rests on an
        // edge.
        QCOMPARE(d.cursor().shape(), Qt::ArrowCursor);
    }

    // Dragging a maximised window brings it back at its minimum size under
    // the pointer and clears the maximised state.
    void dragOutOfMaximised()
    {
        XOverDlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.on_btnMenu_Max_clicked();
        QVERIFY(d.isMaximisedByButton());
        const QPoint press(400, 30);
        mouse(&d, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        // The maximised window starts at the top of the available area, so the press lies 30
        // pixels below that and this target 70 pixels below it.
        const QPoint to = d.mapToGlobal(press) + QPoint(10, 40);
        QMouseEvent move(QEvent::MouseMove, press, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &move);
        QVERIFY(!d.isMaximisedByButton());
        QVERIFY(!d.findChild<myPushButton *>(QStringLiteral("btnMenu_Max"))->isSelected());
        QCOMPARE(d.size(), d.minimumSize());
        // The window's top lands two pixels above the pointer, here 68 pixels below the top of the
        // available area.
        QCOMPARE(d.y(), to.y() - 2);
    }

    void paintedFrame()
    {
        XOverDlg d;
        // The sampled pixels assume this size. grab() renders the dialog without showing it.
        d.resize(1024, 630);
        const QImage img = d.grab().toImage();
        QCOMPARE(img.pixelColor(0, 300), QColor("#4a5a68"));   // outline
        QCOMPARE(img.pixelColor(3, 300), QColor("#1b2128"));   // fill beside the table
        QVERIFY(img.pixelColor(500, 1) != QColor("#1b2128")); // the top image across the width
        QVERIFY(img.pixelColor(1020, 2) != QColor("#1b2128"));
    }

private:
    TestSettingsDir m_settings;
};

// QTEST_MAIN creates the application object before the test object, which widgets need. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestXOverDlg)
#include "tst_XOverDlg.moc"
