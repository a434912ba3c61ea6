// Undo and redo on the three equaliser pages of the real main window, one
// table: edits of a band made as a user makes them (typed and left, stepped
// by key with the box keeping the focus, the slider moved without taking the
// focus), then undone step by step and redone, with the buttons clickable
// exactly while there is a step to take.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InEQControls.h"
#include "eq/InputEQForm.h"
#include "eq/OutEQControls.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr int kPosition = 2; // the strip edited; the default order shows band 2 there

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

} // namespace

class tst_EqPageUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void undoAndRedoStepThroughTheEdits_data();
    void undoAndRedoStepThroughTheEdits();

private:
    // The page of a row, shown through its tab as a user opens it.
    void showPage(const QString &page);
    // The edited band of the channel the shown page edits.
    EqBandEntry &band() const;
    QWidget *strip() const;
    NumSpin *gainSpin() const { return strip()->findChild<NumSpin *>(QStringLiteral("QSpin_EQDB")); }
    myPushButton *button(const char *name) const { return m_page->findChild<myPushButton *>(QLatin1String(name)); }
    void edit(const QString &how);

    TestSettingsDir m_settings;
    std::unique_ptr<MsgBoxRecorder> m_box;
    Zentor *m_window = nullptr;
    QWidget *m_page = nullptr;
    QString m_pageName;
};

void tst_EqPageUndo::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    {
        LinkDataGuard guard;
        initParameterImage();
    }
    m_window = new Zentor;
    qApp->installEventFilter(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_EqPageUndo::init()
{
    m_box = std::make_unique<MsgBoxRecorder>();
    {
        LinkDataGuard guard;
        initParameterImage();
        // As after a read: every history empty, the whole-unit record's
        // started from the data.
        clearEditHistoriesForNewImage();
        g_cascadePresent = false;
        g_secondUnitModel = 0;
        g_showMasterUnit = 1;
        g_deviceLocked = 0;
    }
}

void tst_EqPageUndo::cleanup()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    m_box.reset();
    setMsgBoxHook(nullptr);
}

void tst_EqPageUndo::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
}

void tst_EqPageUndo::showPage(const QString &page)
{
    m_pageName = page;
    const char *tab = page == QLatin1String("output") ? "QBtn_eq_gui"
                    : page == QLatin1String("input")  ? "QBtn_inputeq"
                                                      : "QBtn_setting";
    click(m_window->findChild<myPushButton *>(QLatin1String(tab)));
    if (page == QLatin1String("output")) {
        m_page = g_outputEqPage;
        g_outputEqPage->setCurrentChannel(0);
    } else if (page == QLatin1String("input")) {
        m_page = g_inputEqPage;
        g_inputEqPage->setCurrentChannel(0);
    } else {
        m_page = g_eqGlobalForm;
    }
    QTRY_VERIFY(m_page->isVisible());
}

EqBandEntry &tst_EqPageUndo::band() const
{
    if (m_pageName == QLatin1String("input"))
        return g_workImage.inputs[0].bands[kPosition];
    const int output = m_pageName == QLatin1String("output") ? 0 : lastOutputIndex();
    return g_workImage.outputs[output].bands[kPosition];
}

QWidget *tst_EqPageUndo::strip() const
{
    if (m_pageName == QLatin1String("input"))
        return g_inputEqPage->bandStrip(kPosition);
    if (m_pageName == QLatin1String("output"))
        return g_outputEqPage->bandStrip(kPosition);
    return g_eqGlobalForm->bandStrip(kPosition);
}

void tst_EqPageUndo::edit(const QString &how)
{
    NumSpin *gain = gainSpin();
    const int before = band().gain;
    if (how == QLatin1String("typed")) {
        typeInto(gain, QString::number((before - kGainZero) / 10 + 4));
    } else if (how == QLatin1String("key")) {
        gain->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(gain->hasFocus());
        QTest::keyClick(gain, Qt::Key_Up);
        QVERIFY(gain->hasFocus());
    } else if (how == QLatin1String("slider")) {
        // As a drag step sets it; the slider never had the focus.
        strip()->findChild<PixmapSlider *>(QStringLiteral("QSlider_DB"))->setValue(before + 15, true);
    }
    QVERIFY2(band().gain != before, qPrintable(how));
}

void tst_EqPageUndo::undoAndRedoStepThroughTheEdits_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("edits");
    for (const char *page : {"output", "input", "whole unit"}) {
        for (const char *edits : {"typed", "key", "slider", "typed slider", "typed key"}) {
            const QByteArray row = QByteArray(page) + ", " + edits;
            QTest::newRow(row.constData()) << QString::fromLatin1(page) << QString::fromLatin1(edits);
        }
    }
}

void tst_EqPageUndo::undoAndRedoStepThroughTheEdits()
{
    QFETCH(QString, page);
    QFETCH(QString, edits);
    showPage(page);
    myPushButton *undo = button("QBtn_undo");
    myPushButton *redo = button("QBtn_redo");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    QVector<EqBandEntry> states{band()};
    for (const QString &how : edits.split(QLatin1Char(' '))) {
        edit(how);
        states << band();
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
    }
    // Each undo takes back one edit, the last one first, also one whose
    // control still holds the focus or was never focused.
    for (int k = states.size() - 1; k > 0; --k) {
        QVERIFY2(undo->isEnabled(), qPrintable(QStringLiteral("undo to state %1").arg(k - 1)));
        click(undo);
        QCOMPARE(int(band().gain), int(states[k - 1].gain));
        QVERIFY(std::memcmp(&band(), &states[k - 1], sizeof(EqBandEntry)) == 0);
        QCOMPARE(gainSpin()->value(), int(states[k - 1].gain));
        QVERIFY(redo->isEnabled());
    }
    QVERIFY(!undo->isEnabled());
    for (int k = 1; k < states.size(); ++k) {
        QVERIFY(redo->isEnabled());
        click(redo);
        QCOMPARE(int(band().gain), int(states[k].gain));
        QVERIFY(undo->isEnabled());
    }
    QVERIFY(!redo->isEnabled());
}

HARLO_APP_TEST_MAIN(tst_EqPageUndo)

#include "tst_EqPageUndo.moc"
