// The sensitivity selector: clicks write both records of its pair and
// nothing else, loading shows the stored code, sizes and colours by pair
// and theme.

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/SenForm.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"
#include "widgets/CircularButton.h"

#include <QLabel>
#include <QtTest>

#include <cstring>

namespace {

// Drives a four-button selector against the global work image and judges it by the image's bytes,
// the buttons' check marks and grabbed pixels. A form is bound with setChannel to output n and its
// partner n + 1; a click stores the button number minus one in both records, while loadFromRecord
// turns the first record's code back into a mark. The tests share the global image, theme index
// and UI scale, so init rebuilds the image and theme before each test row, and the size test puts
// the scale back itself.
QByteArray imageBytes()
{
    // QByteArray copies the bytes here, so a snapshot stays as it was when the image changes
    // later. Taking the whole struct lets one comparison catch a stray write in any record.
    return QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
}

// Check marks of buttons 1..4 as a string such as "0010".
QString checks(const SenForm &f)
{
    QString s;
    for (int k = 1; k <= 4; ++k)
        s += f.button(k)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QColor centreOf(QWidget *w)
{
    // grab paints the widget even when it was never shown. Widget coordinates serve as image
    // coordinates, which holds at a device pixel ratio of 1.
    return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
}

} // namespace

class TestSenForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    void init()
    {
        // Earlier rows leave changed records and, after themeColours, the other theme index, so
        // everything shared is set again here.
        initParameterImage();
        g_themeIndex = 0;
        applyTheme(0);
    }

    void clickWritesBothRecordsOfThePair_data()
    {
        QTest::addColumn<int>("pair");
        QTest::addColumn<int>("button");
        QTest::newRow("pair 0, 4V") << 0 << 1;
        QTest::newRow("pair 2, 16V") << 2 << 3;
        QTest::newRow("pair 4, 8V") << 4 << 2;
        QTest::newRow("pair 6, 30V") << 6 << 4;
        QTest::newRow("pair 22, 16V") << 22 << 3;
    }
    void clickWritesBothRecordsOfThePair()
    {
        QFETCH(int, pair);
        QFETCH(int, button);
        for (int o = 0; o < kOutputCount; ++o)
            g_workImage.outputs[o].sensitivity = 0x7f; // a marker no click writes
        // The snapshot comes after the markers and before the form exists, so a write during
        // construction, binding or showing fails the comparison too.
        QByteArray expected = imageBytes();
        // The pointer difference is the field's byte offset within the image. For pair 2 and
        // button 3, the bytes of outputs 2 and 3 become 2 and the other outputs keep 0x7f.
        for (int o : {pair, pair + 1})
            expected[int(reinterpret_cast<const char *>(&g_workImage.outputs[o].sensitivity)
                         - reinterpret_cast<const char *>(&g_workImage))] = char(button - 1);
        SenForm f;
        f.setChannel(pair);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.button(button), Qt::LeftButton);
        QCOMPARE(imageBytes(), expected);
        QString marks(QStringLiteral("0000"));
        marks[button - 1] = QLatin1Char('1');
        QCOMPARE(checks(f), marks);
        // a second click on the chosen button keeps it chosen
        QTest::mouseClick(f.button(button), Qt::LeftButton);
        QCOMPARE(checks(f), marks);
        QCOMPARE(imageBytes(), expected);
    }

    void choicesAreExclusive()
    {
        SenForm f;
        f.setChannel(6);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.button(4), Qt::LeftButton);
        // Button 4 has stored code 3 in both records; this click must replace it with 1 in both
        // and clear the fourth mark.
        QTest::mouseClick(f.button(2), Qt::LeftButton);
        QCOMPARE(checks(f), QStringLiteral("0100"));
        QCOMPARE(int(g_workImage.outputs[6].sensitivity), 1);
        QCOMPARE(int(g_workImage.outputs[7].sensitivity), 1);
    }

    void boundOutsideTheImageWritesNothing_data()
    {
        QTest::addColumn<int>("pair");
        QTest::newRow("-1") << -1;
        // Output 23 exists but 24 does not, so a check of the first index alone would let the
        // second write run past the records.
        QTest::newRow("23, no partner") << 23;
        QTest::newRow("40") << 40;
    }
    void boundOutsideTheImageWritesNothing()
    {
        QFETCH(int, pair);
        const QByteArray before = imageBytes();
        SenForm f;
        f.setChannel(pair);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.button(2), Qt::LeftButton);
        // Loading is tried with the bad binding as well: it has no record to read, so no button
        // may end up checked.
        f.loadFromRecord();
        QCOMPARE(imageBytes(), before);
        QCOMPARE(checks(f), QStringLiteral("0000"));
    }

    void loadShowsTheStoredCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("before"); // marks before loading
        QTest::addColumn<QString>("after");
        QTest::newRow("0") << 0 << "0000" << "1000";
        QTest::newRow("3") << 3 << "0100" << "0001";
        QTest::newRow("5 on a fresh form") << 5 << "0000" << "0000";
        // Codes 0 to 3 select a button. A code above that leaves the marks as they are, which
        // takes a form with a mark already set to tell apart from clearing them.
        QTest::newRow("5 keeps the marks") << 5 << "0010" << "0010";
        QTest::newRow("255") << 255 << "1000" << "1000";
    }
    void loadShowsTheStoredCode()
    {
        QFETCH(int, code);
        QFETCH(QString, before);
        QFETCH(QString, after);
        SenForm f;
        f.setChannel(6);
        // The marks are set after binding and before loading, so they are what loadFromRecord
        // finds whatever setChannel did to them.
        for (int k = 1; k <= 4; ++k)
            f.button(k)->setChecked(before[k - 1] == QLatin1Char('1'));
        g_workImage.outputs[6].sensitivity = quint8(code);
        // Code 1 would show as 0100, which no row expects, so reading the partner's record would
        // fail every row.
        g_workImage.outputs[7].sensitivity = 1; // only the first output is read
        f.loadFromRecord();
        QCOMPARE(checks(f), after);
    }

    void sizeByPair_data()
    {
        QTest::addColumn<int>("pair");
        QTest::addColumn<float>("scale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("thirtyVolts");
        QTest::newRow("0") << 0 << 1.0f << QSize(80, 152) << false;
        QTest::newRow("2") << 2 << 1.0f << QSize(80, 152) << false;
        QTest::newRow("4") << 4 << 1.0f << QSize(80, 152) << false;
        QTest::newRow("6") << 6 << 1.0f << QSize(80, 180) << true;
        // The second unit's pairs as the first unit's.
        QTest::newRow("12") << 12 << 1.0f << QSize(80, 152) << false;
        QTest::newRow("16") << 16 << 1.0f << QSize(80, 152) << false;
        QTest::newRow("18") << 18 << 1.0f << QSize(80, 180) << true;
        // The base size is multiplied by the scale: 80 x 152 at 1.5 gives 120 x 228, and 80 x 180
        // at 1.25 gives 100 x 225.
        QTest::newRow("4 at 1.5") << 4 << 1.5f << QSize(120, 228) << false;
        QTest::newRow("6 at 1.25") << 6 << 1.25f << QSize(100, 225) << true;
    }
    void sizeByPair()
    {
        QFETCH(int, pair);
        QFETCH(float, scale);
        QFETCH(QSize, size);
        QFETCH(bool, thirtyVolts);
        g_uiScale = scale;
        SenForm f;
        f.setChannel(pair);
        // The scale is put back before the checks because a failing QCOMPARE returns at once and
        // would leave it changed for later tests.
        g_uiScale = 1.0f;
        QCOMPARE(f.minimumSize(), size);
        QCOMPARE(f.maximumSize(), size);
        // The form is never shown, so isVisible would be false for every child; isHidden tells
        // whether the button itself was hidden.
        QCOMPARE(f.button(4)->isHidden(), !thirtyVolts);
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("label_v4"))->isHidden(), !thirtyVolts);
        // Buttons stay square at every scale: 20 becomes 25 at 1.25 and 30 at 1.5.
        const int side = int(20 * scale);
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(f.button(k)->size(), QSize(side, side));
    }

    void themeColours_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("button");
        QTest::addColumn<QColor>("panel");
        QTest::newRow("dark") << 0 << QColor("#040000") << QColor("#414141");
        QTest::newRow("gray") << 1 << QColor("#706e6e") << QColor("#cbcbcb");
    }
    void themeColours()
    {
        QFETCH(int, theme);
        QFETCH(QColor, button);
        QFETCH(QColor, panel);
        // Index and theme are set before the form is built, so its first painting already uses
        // them.
        g_themeIndex = theme;
        applyTheme(theme);
        SenForm f;
        f.setChannel(6);
        f.resize(80, 180);
        const QImage img = f.grab().toImage();
        QCOMPARE(img.pixelColor(40, 2), panel); // inside the rounded fill, off the buttons
        QCOMPARE(centreOf(f.button(1)), button);
        // the rounded corner leaves the very corner pixel unpainted (or blended)
        QVERIFY(img.pixelColor(0, 0) != panel);
        // a theme switch and applyTheme recolour the buttons
        g_themeIndex = 1 - theme;
        // Themes 0 and 1 swap here on a live form, which has to pick up the new colour without
        // being rebuilt.
        f.applyTheme();
        QVERIFY(centreOf(f.button(1)) != button);
    }

private:
    TestSettingsDir m_settings;
};

QTEST_MAIN(TestSenForm)
#include "tst_SenForm.moc"
