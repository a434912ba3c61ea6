// The reserve limiter dialog and its ten rows.
#include "device/DisplayScale.h"
#include "eq/SensitivityDialog.h"
#include "eq/SensitivityForm.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QtTest>

// Builds the dialog once and checks its titles, then walks its rows by index to compare position,
// label and visibility.
class TestSensitivityDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { startWidgetTests(); }

    void tenRowsForCh1ToCh10()
    {
        SensitivityDialog dlg;
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("压限器"));
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("QWidget_Title_Label"))->text(),
                 QString::fromUtf8("灵敏度设置"));
        for (int i = 0; i < SensitivityDialog::kRowCount; ++i) {
            SensitivityForm *row = dlg.row(i);
            QVERIFY(row);
            // Rows are 48 apart and 40 high, leaving a gap of 8; row 9 starts at y = 452.
            QCOMPARE(row->geometry(), QRect(10, 20 + 48 * i, 280, 40));
            QCOMPARE(row->routeText(), QStringLiteral("CH%1").arg(i + 1));
            QVERIFY(!row->isHidden());
        }
        // An index just outside 0 to 9 gives null instead of a row.
        QVERIFY(!dlg.row(10) && !dlg.row(-1));
    }
};

QTEST_MAIN(TestSensitivityDialog)
#include "tst_SensitivityDialog.moc"
