// The source-linked preset dialog: names of the slots, corrections on open,
// the one-second guard and what each control stores.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/SourcePresetDialog.h"
#include "tests/TestSupport.h"
#include "tests/support/ComboChoosing.h"
#include "tests/support/Contrast.h"
#include "tests/support/WidgetTest.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/PopupLineEdit.h"
#include "widgets/myPushButton.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QtTest>

#include <cstring>

class tst_SourcePresetDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void slotNamesAndCorrections();
    void choicesInTheFirstSecondAreNotStored();
    void droppedChoiceShowsTheStoredOne_data();
    void droppedChoiceShowsTheStoredOne();
    void combosStoreTheirBytes_data();
    void combosStoreTheirBytes();
    void switchStoresZeroOrOne();
    void hiddenRowsKeepTheirValues();
    void openListShowsWholeNames_data();
    void openListShowsWholeNames();
    void boxShowsTheNameWholeOrEndsIt_data();
    void boxShowsTheNameWholeOrEndsIt();

private:
    static void nameSlotInLook(int slot, const QByteArray &name, float scale, int theme);

    TestSettingsDir m_settings;
};

void tst_SourcePresetDialog::initTestCase()
{
    startWidgetTests();
}

void tst_SourcePresetDialog::init()
{
    initParameterImage();
}

// Back to the look the other tests expect, also after a failed row.
void tst_SourcePresetDialog::cleanup()
{
    g_uiScale = 1.0f;
    g_themeIndex = 0;
    applyTheme(0);
}

// Slot 1..6 named, at the scale and in the theme a row asks for.
void tst_SourcePresetDialog::nameSlotInLook(int slot, const QByteArray &name, float scale, int theme)
{
    std::memset(g_presetStore[0][slot - 1].head, 0, kPresetNameSize);
    std::memcpy(g_presetStore[0][slot - 1].head, name.constData(), size_t(name.size()));
    g_uiScale = scale;
    g_themeIndex = theme;
    applyTheme(theme);
}

void tst_SourcePresetDialog::slotNamesAndCorrections()
{
    std::memset(g_presetStore[0][1].head, 0, kPresetNameSize);
    std::memcpy(g_presetStore[0][1].head, "  Road ", 7);
    std::memset(g_presetStore[0][0].head, 0, kPresetNameSize);
    g_systemBlocks[0][49] = 9;   // optical: out of range
    g_systemBlocks[0][50] = 2;   // high level: slot 2
    g_systemBlocks[0][53] = 200; // coaxial, off-screen
    SourcePresetDialog dialog;
    auto *combo = dialog.findChild<ComBoxBtn *>("comboBox_hilevel");
    QCOMPARE(combo->count(), 7);
    QCOMPARE(combo->itemText(0), QStringLiteral("无"));
    QCOMPARE(combo->itemText(1), QStringLiteral("预置1"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Road"));
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(int(g_systemBlocks[0][49]), 0);
    QCOMPARE(int(g_systemBlocks[0][53]), 0);
    QCOMPARE(dialog.findChild<ComBoxBtn *>("comboBox_opt")->currentIndex(), 0);
}

void tst_SourcePresetDialog::choicesInTheFirstSecondAreNotStored()
{
    SourcePresetDialog dialog;
    auto *combo = dialog.findChild<ComBoxBtn *>("comboBox_aux");
    combo->setCurrentIndex(4);
    QCOMPARE(combo->currentIndex(), 4);
    QCOMPARE(int(g_systemBlocks[0][52]), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.guarded(), 1500);
    combo->setCurrentIndex(5);
    QCOMPARE(int(g_systemBlocks[0][52]), 5);
}

void tst_SourcePresetDialog::droppedChoiceShowsTheStoredOne_data()
{
    QTest::addColumn<bool>("byKey"); // an arrow key on the box, else the open list
    QTest::newRow("from the list") << false;
    QTest::newRow("arrow key") << true;
}

// The guard drops a choice of the first second: the box shows the stored
// slot at once, and the same choice made later is stored.
void tst_SourcePresetDialog::droppedChoiceShowsTheStoredOne()
{
    QFETCH(bool, byKey);
    g_systemBlocks[0][52] = 2;
    SourcePresetDialog dialog;
    dialog.show();
    auto *combo = dialog.findChild<ComBoxBtn *>("comboBox_aux");
    auto choose = [&] {
        if (byKey)
            stepWithKey(combo, Qt::Key_Down);
        else
            QVERIFY(chooseInList(combo, 4));
    };
    QVERIFY(dialog.guarded());
    choose();
    QVERIFY(dialog.guarded());
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(combo->display()->text(), combo->itemText(2));
    QCOMPARE(int(g_systemBlocks[0][52]), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.guarded(), 1500);
    choose();
    const int chosen = byKey ? 3 : 4;
    QCOMPARE(combo->currentIndex(), chosen);
    QCOMPARE(int(g_systemBlocks[0][52]), chosen);
}

void tst_SourcePresetDialog::combosStoreTheirBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byte");
    QTest::newRow("optical") << "comboBox_opt" << 49;
    QTest::newRow("high level") << "comboBox_hilevel" << 50;
    QTest::newRow("bluetooth") << "comboBox_ble" << 51;
    QTest::newRow("aux") << "comboBox_aux" << 52;
    QTest::newRow("coaxial") << "comboBox_coa" << 53;
    QTest::newRow("usb dac") << "comboBox_usbdac" << 54;
}

void tst_SourcePresetDialog::combosStoreTheirBytes()
{
    QFETCH(QString, name);
    QFETCH(int, byte);
    SourcePresetDialog dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.guarded(), 1500);
    dialog.findChild<ComBoxBtn *>(name)->setCurrentIndex(6);
    for (int b = 49; b <= 54; ++b)
        QCOMPARE(int(g_systemBlocks[0][b]), b == byte ? 6 : 0);
}

void tst_SourcePresetDialog::switchStoresZeroOrOne()
{
    g_systemBlocks[0][SystemByte::SourcePresetsOn] = 7;
    SourcePresetDialog dialog;
    auto *toggle = dialog.findChild<myPushButton *>("QBtn_switch");
    QVERIFY(toggle->isSelected());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::SourcePresetsOn]), 0);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::SourcePresetsOn]), 1);
}

void tst_SourcePresetDialog::hiddenRowsKeepTheirValues()
{
    g_systemBlocks[0][SystemByte::ReactionTime] = 17;
    g_systemBlocks[0][53] = 3;
    SourcePresetDialog dialog;
    dialog.show();
    QCOMPARE(dialog.size(), QSize(480, 428));
    QVERIFY(dialog.findChild<QWidget *>("comboBox_coa")->y() >= 428);
    QVERIFY(dialog.findChild<QWidget *>("QSP_DelayMem")->y() >= 428);
    QCOMPARE(dialog.findChild<NumSpin *>("QSP_DelayMem")->value(), 17);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::ReactionTime]), 17);
    QCOMPARE(int(g_systemBlocks[0][53]), 3);
}

void tst_SourcePresetDialog::openListShowsWholeNames_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("slot"); // the one with the long name
    QTest::addColumn<QByteArray>("name");
    for (float scale : {1.0f, 0.55f})
        for (int theme : {0, 1}) {
            const char *look = theme ? "gray" : "dark";
            QTest::addRow("%.2f %s, slot 2", double(scale), look) << scale << theme << 2 << QByteArray("Bass Boost");
            // The widest name the naming dialog takes, wider than the box,
            // in the list's last row.
            QTest::addRow("%.2f %s, slot 6 wider than the box", double(scale), look)
                << scale << theme << 6 << QByteArray("WWWWWWWWWWWWW");
        }
}

// The boxes are narrow, the slot names are not: the open list shows each
// name whole, at full size and on a laptop's screen.
void tst_SourcePresetDialog::openListShowsWholeNames()
{
    QFETCH(float, scale);
    QFETCH(int, theme);
    QFETCH(int, slot);
    QFETCH(QByteArray, name);
    nameSlotInLook(slot, name, scale, theme);
    SourcePresetDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *combo = dialog.findChild<ComBoxBtn *>("comboBox_opt");
    QTest::mouseClick(combo->display(), Qt::LeftButton, Qt::NoModifier, combo->display()->rect().center());
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QFontMetrics metrics(list->font());
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    QCOMPARE(combo->itemText(slot), QString::fromLatin1(name));
    if (slot == 6)
        QCOMPARE(combo->count() - 1, slot);   // the last row
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        // A row wider than the list is cut at its edge.
        const QRect row = list->visualRect(combo->model()->index(i, 0)).intersected(list->viewport()->rect());
        const int room = row.width() - margins;
        QVERIFY2(room >= metrics.horizontalAdvance(item),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, its row has %3").arg(item).arg(metrics.horizontalAdvance(item)).arg(room)));
    }
    combo->hidePopup();
}

void tst_SourcePresetDialog::boxShowsTheNameWholeOrEndsIt_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("whole");
    for (float scale : {1.0f, 0.55f})
        for (int theme : {0, 1}) {
            QTest::addRow("%.2f %s, ten characters", double(scale), theme ? "gray" : "dark")
                << scale << theme << QByteArray("Bass Boost") << true;
            // The widest name the naming dialog takes.
            QTest::addRow("%.2f %s, thirteen wide ones", double(scale), theme ? "gray" : "dark")
                << scale << theme << QByteArray("WWWWWWWWWWWWW") << false;
        }
}

// The box shows the chosen slot's name whole; a name it cannot hold keeps
// its start and ends in an ellipsis, with air at both ends of the box.
void tst_SourcePresetDialog::boxShowsTheNameWholeOrEndsIt()
{
    QFETCH(float, scale);
    QFETCH(int, theme);
    QFETCH(QByteArray, name);
    QFETCH(bool, whole);
    nameSlotInLook(2, name, scale, theme);
    g_systemBlocks[0][49] = 2;   // optical: slot 2
    SourcePresetDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *combo = dialog.findChild<ComBoxBtn *>("comboBox_opt");
    QCOMPARE(combo->currentText(), QString::fromLatin1(name));
    PopupLineEdit *display = combo->display();
    // The display as it shows on the face (it reaches a row below it).
    const QRect shown = QRect(display->mapTo(&dialog, QPoint()), display->size())
                            .intersected(QRect(combo->mapTo(&dialog, QPoint()), combo->size()));
    const QImage shot = dialog.grab(shown).toImage();
    // Columns whose middle rows show the text, inside the face's border.
    const QRgb face = faceColour(shot, shot.rect());
    int first = -1, last = -1;
    for (int x = 2; x < shot.width() - 2; ++x)
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
            if (contrastRatio(shot.pixel(x, y), face) > 1.5) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    QVERIFY2(first >= 0, "no name shown");
    const QString what = QStringLiteral("ink at %1..%2 of a %3 px box").arg(first).arg(last).arg(shot.width());
    // A centred text cut at both ends runs to both ends of the box.
    QVERIFY2(first > 2 && last < shot.width() - 3, qPrintable(what));
    const int inked = QFontMetrics(display->font()).tightBoundingRect(QString::fromLatin1(name)).width();
    if (whole)
        QVERIFY2(qAbs(last - first + 1 - inked) <= 2, qPrintable(what + QStringLiteral(", the name inks %1").arg(inked)));
    else
        QVERIFY2(last - first + 1 < inked, qPrintable(what + QStringLiteral(", the name inks %1").arg(inked)));
    // Cut at its end: the dots stand at the right (read inside the face's
    // border, which the shot's sides and last row show).
    if (!whole) {
        const QString why = inkEndsInEllipsis(shot, face, shot.rect().adjusted(2, 0, -2, -1));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

QTEST_MAIN(tst_SourcePresetDialog)
#include "tst_SourcePresetDialog.moc"
