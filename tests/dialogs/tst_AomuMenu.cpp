// The reserve load menu: its two entries, and that every entry shows "4Ω"
// and reports 1 while what "2Ω PSE" should report is open.
#include "dialogs/AomuMenu.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

class tst_AomuMenu : public QObject
{
    Q_OBJECT
private slots:
    void entriesAndValue()
    {
        AomuMenu button;
        QStringList texts;
        for (QAction *a : button.menu()->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("4Ω"), QStringLiteral("2Ω PSE")}));
        QSignalSpy spy(&button, &AomuMenu::valueChanged);
        button.menu()->actions().at(1)->trigger();
        button.Slot_m2amAction();
        button.menu()->actions().at(0)->trigger();
        QCOMPARE(spy.size(), 3);
        for (const QList<QVariant> &args : spy)
            QCOMPARE(args.at(0).toInt(), 1);
        QCOMPARE(button.text(), QStringLiteral("4Ω"));
        QCOMPARE(button.value(), 1);
    }
};

QTEST_MAIN(tst_AomuMenu)
#include "tst_AomuMenu.moc"
