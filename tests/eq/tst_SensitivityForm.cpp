// The reserve limiter row: its dBu threshold and step buttons.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "eq/SensitivityForm.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"
#include "tests/support/WidgetTest.h"

#include <QSignalSpy>
#include <QtTest>

// Checks one threshold row through its spin box, step buttons, label and painted bottom line. The
// spin holds an integer in tenths of a dBu offset by 300, and the tests compare that raw value
// with the text shown. Each test builds its own form, so no state passes between them.
class TestSensitivityForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void thresholdInDbu()
    {
        SensitivityForm form;
        NumSpin *spin = form.thresholdSpin();
        QCOMPARE(spin->mode(), 20);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 500);
        spin->setValueChecked(300);
        // The text is (value - 300) / 10: 0 gives -30.0, 300 gives 0.0 and 500 gives 20.0.
        QCOMPARE(spin->text(), QStringLiteral("0.0dBu"));
        spin->setValueChecked(0);
        QCOMPARE(spin->text(), QStringLiteral("-30.0dBu"));
        spin->setValueChecked(500);
        QCOMPARE(spin->text(), QStringLiteral("20.0dBu"));
    }

    void stepButtons_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plus") << 300 << true << 301 << "0.1dBu";
        QTest::newRow("minus") << 300 << false << 299 << "-0.1dBu";
        // At a limit the value stays put instead of wrapping or passing the range.
        QTest::newRow("plus at the top") << 500 << true << 500 << "20.0dBu";
        QTest::newRow("minus at the bottom") << 0 << false << 0 << "-30.0dBu";
    }

    void stepButtons()
    {
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(int, value);
        QFETCH(QString, text);
        SensitivityForm form;
        form.thresholdSpin()->setValueChecked(start);
        // The spy is attached after the start value is set, so it counts the click's signals
        // alone.
        QSignalSpy changed(form.thresholdSpin(), &NumSpin::spinValue_Changed);
        QTest::mouseClick(up ? form.upButton() : form.downButton(), Qt::LeftButton);
        QCOMPARE(form.thresholdSpin()->value(), value);
        QCOMPARE(form.thresholdSpin()->text(), text);
        // One signal is expected per click even at a limit, where the value does not change.
        QCOMPARE(changed.size(), 1);
    }

    void rowLabel()
    {
        SensitivityForm form;
        QCOMPARE(form.routeText(), QStringLiteral("TextLabel"));
        // Rows count from 0 and labels from 1, so row 4 reads CH5; until a row is set the
        // placeholder text stays.
        form.setRow(4);
        QCOMPARE(form.row(), 4);
        QCOMPARE(form.routeText(), QStringLiteral("CH5"));
    }

    // A line along the bottom edge, except on the row bound to 23.
    void bottomLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("line");
        QTest::newRow("row 0") << 0 << true;
        QTest::newRow("row 23") << 23 << false;
    }

    void bottomLine()
    {
        QFETCH(int, row);
        QFETCH(bool, line);
        SensitivityForm form;
        form.setRow(row);
        const QImage image = form.grab().toImage();
        // The lowest pixel row is sampled a little in from the left edge.
        const QColor at = image.pixelColor(5, image.height() - 1);
        QCOMPARE(at == QColor("#2a3342"), line);
    }
};

QTEST_MAIN(TestSensitivityForm)
#include "tst_SensitivityForm.moc"
