// The link settings dialog: the loaded state, what OK stores, what Cancel
// keeps, and the stored text read back at the next start.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/SetLinkDlg.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"
#include "widgets/myPushButton.h"

#include <QtTest>

namespace {

// Puts the globals into the state that a stored text stands for: each digit is the index of a link
// kind, so "124" switches on 1, 2 and 4. The text may hold nothing but digits that are valid
// indexes.
void loadKinds(const QString &text)
{
    g_defaultOutputLinkText = text;
    // Cleared first, or kinds switched on by an earlier case would stay on.
    std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
    for (const QChar c : text)
        g_linkKindEnabled[c.digitValue()] = 1;
}

QString storedText()
{
    // The fallback text tells a missing entry from a stored empty one, which is a valid result
    // when no kind is chosen.
    return SettingsStore(g_keySetLink).readText(g_keySetOutputLink, QStringLiteral("<none>"));
}

} // namespace

class tst_SetLinkDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void opensWithTheLoadedKinds();
    void okStores_data();
    void okStores();
    void cancelKeepsEverything();

private:
    TestSettingsDir m_settings;
};

void tst_SetLinkDlg::initTestCase()
{
    startWidgetTests();
}

void tst_SetLinkDlg::init()
{
    // Removed so that cancelKeepsEverything can prove that nothing was written.
    SettingsStore(g_keySetLink).settings().remove(g_keySetOutputLink);
    loadKinds(QStringLiteral("124"));
}

void tst_SetLinkDlg::opensWithTheLoadedKinds()
{
    SetLinkDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("联调设置"));
    const QList<myPushButton *> &buttons = dialog.checkButtons();
    QCOMPARE(buttons.size(), 6);
    const bool want[] = {false, true, true, false, true, false};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(buttons.at(i)->isSelected(), want[i]);
    // The button for kind 5 exists and keeps its place in the list, but the user can't see it.
    QVERIFY(buttons.at(5)->isHidden());
    QVERIFY(dialog.findChild<QWidget *>("label_link_3")->isHidden());
    QCOMPARE(dialog.size(), QSize(480, 280));
}

void tst_SetLinkDlg::okStores_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("stored");
    // Clicks toggle: 0 and 3 join the loaded 1, 2 and 4, and the text is stored in ascending
    // order.
    QTest::newRow("all visible kinds") << "124" << QList<int>{0, 3} << "01234";
    // Kind 5 can't be clicked, so OK must carry it over from the loaded state and not drop it.
    QTest::newRow("hidden delay kept") << "1245" << QList<int>{0, 3} << "012345";
    // Switching off the three loaded kinds stores an empty text.
    QTest::newRow("none") << "124" << QList<int>{1, 2, 4} << "";
    QTest::newRow("unchanged") << "124" << QList<int>{} << "124";
}

void tst_SetLinkDlg::okStores()
{
    QFETCH(QString, loaded);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, stored);
    // Must come before the dialog is built, as the buttons take their state from these globals.
    loadKinds(loaded);
    SetLinkDlg dialog;
    dialog.show();
    for (int i : clicks)
        QTest::mouseClick(dialog.checkButtons().at(i), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(g_defaultOutputLinkText, stored);
    QCOMPARE(storedText(), stored);
    // The text and the flags describe the same choice, so OK has to update both.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(g_linkKindEnabled[i] != 0, stored.contains(QString::number(i)));
}

void tst_SetLinkDlg::cancelKeepsEverything()
{
    SetLinkDlg dialog;
    dialog.show();
    QTest::mouseClick(dialog.checkButtons().at(0), Qt::LeftButton);
    // Shows that the click did change the button, so the unchanged globals below are due to
    // Cancel.
    QVERIFY(dialog.checkButtons().at(0)->isSelected());
    QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
    QCOMPARE(g_defaultOutputLinkText, QStringLiteral("124"));
    QCOMPARE(int(g_linkKindEnabled[0]), 0);
    QCOMPARE(storedText(), QStringLiteral("<none>"));
}

QTEST_MAIN(tst_SetLinkDlg)
#include "tst_SetLinkDlg.moc"
