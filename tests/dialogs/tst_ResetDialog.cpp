// The reserve reset chooser: first opening, the remembered selection, the
// select-all box and what OK hands on.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "dialogs/ResetDialog.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_ResetDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstOpeningIsUncheckedAtDesignSize();
    void selectionIsRememberedAndRestored();
    void selectAllFollowsTheBoxes();
    void shortStoredListChecksWhatItHas();
    void okHandsOnTheSelection();

private:
    // On the indicator: the box's own hit area is its indicator and text.
    static void click(QCheckBox *b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2)); }
    // The boxes are numbered 2 to 8, so box n belongs to byte n - 2 of the selection.
    QCheckBox *box(ResetDialog &d, int n) { return d.findChild<QCheckBox *>(QStringLiteral("checkBox_%1").arg(n)); }

    TestSettingsDir m_settings;
};

void tst_ResetDialog::initTestCase()
{
    startWidgetTests();
}

void tst_ResetDialog::init()
{
    g_uiScale = 1.0f;
    // Without a stored list the next dialog behaves as on its first opening, whatever the case
    // before it saved.
    SettingsStore(g_keySetting).settings().remove(QStringLiteral("resetlist"));
}

void tst_ResetDialog::firstOpeningIsUncheckedAtDesignSize()
{
    g_uiScale = 2.0f;
    ResetDialog dialog;
    for (int n = 2; n <= 8; ++n)
        QVERIFY(!box(dialog, n)->isChecked());
    // Not scaled on the first opening.
    QCOMPARE(box(dialog, 2)->geometry(), QRect(30, 70, 291, 31));
    // Empty, not seven zero bytes: an untouched dialog differs from one whose boxes were all
    // cleared again.
    QVERIFY(dialog.selection().isEmpty());
}

void tst_ResetDialog::selectionIsRememberedAndRestored()
{
    {
        // The dialog is destroyed at the end of this block without OK being pressed, so the clicks
        // alone must have stored the selection.
        ResetDialog dialog;
        click(box(dialog, 3));
        click(box(dialog, 7));
        // Boxes 3 and 7 set bytes 1 and 5.
        QCOMPARE(dialog.selection(), QByteArray::fromHex("00010000000100"));
    }
    g_uiScale = 2.0f;
    ResetDialog dialog;
    for (int n = 2; n <= 8; ++n)
        QCOMPARE(box(dialog, n)->isChecked(), n == 3 || n == 7);
    QVERIFY(!dialog.findChild<QCheckBox *>("checkBox_all")->isChecked());
    // With a list stored, the scale does apply: 30,70 and 291 x 31 are doubled.
    QCOMPARE(box(dialog, 2)->geometry(), QRect(60, 140, 582, 62));
    QCOMPARE(dialog.size(), QSize(920, 720));
}

void tst_ResetDialog::selectAllFollowsTheBoxes()
{
    ResetDialog dialog;
    auto *all = dialog.findChild<QCheckBox *>("checkBox_all");
    // The select-all box must stay off through the first six clicks and turn on with the seventh.
    for (int n = 2; n <= 8; ++n) {
        QVERIFY(!all->isChecked());
        click(box(dialog, n));
    }
    QVERIFY(all->isChecked());
    click(box(dialog, 5));
    QVERIFY(!all->isChecked());
    // One box is off at this point, so the click fills the gap and leaves the others checked.
    click(all);
    QCOMPARE(dialog.selection(), QByteArray(7, '\1'));
    click(all);
    // Once touched, a cleared selection is seven zero bytes, and it is stored without OK.
    QCOMPARE(dialog.selection(), QByteArray(7, '\0'));
    QCOMPARE(SettingsStore(g_keySetting).settings().value("resetlist").toByteArray(), QByteArray(7, '\0'));
}

void tst_ResetDialog::shortStoredListChecksWhatItHas()
{
    // Two bytes cover boxes 2 and 3; those past the end of the list stay unchecked.
    SettingsStore(g_keySetting).settings().setValue(QStringLiteral("resetlist"), QByteArray(2, '\1'));
    ResetDialog dialog;
    for (int n = 2; n <= 8; ++n)
        QCOMPARE(box(dialog, n)->isChecked(), n <= 3);
}

void tst_ResetDialog::okHandsOnTheSelection()
{
    {
        ResetDialog dialog;
        QSignalSpy spy(&dialog, &ResetDialog::resetID);
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_next"), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        // OK still emits the signal when nothing was chosen, so the receiver has to cope with an
        // empty array.
        QVERIFY(spy.at(0).at(0).toByteArray().isEmpty());
    }
    ResetDialog dialog;
    QSignalSpy spy(&dialog, &ResetDialog::resetID);
    click(box(dialog, 2));
    QTest::mouseClick(dialog.findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray::fromHex("01000000000000"));
}

QTEST_MAIN(tst_ResetDialog)
#include "tst_ResetDialog.moc"
