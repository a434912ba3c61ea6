// The mixer page: input-group switches, the page per second-unit model,
// captions, clip lamps, bridge veils, keys and theme.
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/MixLevels.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/ClipForm.h"
#include "eq/SenForm.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/Mixpainter.h"
#include "pages/MixerForm.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/LampIcons.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/SettledLook.h"
#include "tests/support/TextChecks.h"
#include "tests/support/ThinStrokes.h"
#include "tests/support/WidgetTest.h"
#include "widgets/CircularButton.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>

#include <cstring>

using IntList = QList<int>;

namespace {

// Tests the whole mixer page: the four switches that silence and restore a group of inputs, the
// strips shown for each unit and model, captions, lamps, veils, keys and scrolling. Tests set
// globals and image bytes, then call updateChannelLayout() after a change of unit or InitMixData()
// after a change of levels, and read the widgets. A group switch saves levels in g_bypassAllImage
// and restores them from there, which ties its tests to the cell edits. init() sets the shared
// globals back, and configure() keeps those for the unit in step.
quint8 &work(int n, int b)
{
    return g_workImage.outputs[n].mix[b];
}

// The level kept for a restore: a group switch saves to it when it silences, and a cell edit
// writes it as well.
quint8 &mirror(int n, int b)
{
    return g_bypassAllImage.outputs[n].mix[b];
}

// Puts the rows end to end, 20 bytes for each output, so byte b of output n is found at n * 20 +
// b. The tests use that to compare or patch one level.
QByteArray mixRows(const ParameterImage &image)
{
    QByteArray out;
    for (int n = 0; n < kOutputCount; ++n)
        out += QByteArray(reinterpret_cast<const char *>(image.outputs[n].mix), 20);
    return out;
}

// A level for every output and input byte, none of them 0.
void fillPattern()
{
    // Values run from 1 to 100, inside the range a cell can show. Output 2, byte 4 gets 1 + (14 +
    // 20) % 100 = 35. The pattern depends on nothing else, so filling twice gives the same image.
    for (int n = 0; n < kOutputCount; ++n)
        for (int b = 0; b < kMixInputBytes; ++b)
            work(n, b) = quint8(1 + (n * 7 + b * 5) % 100);
}

// The fullest pixel of a coloured text: of the pixels of a hue (the number
// before a name is grey, like the face), the one standing out most.
QColor strongestHue(const QImage &shot, const QColor &face)
{
    // Starts from the face, which has contrast 1 with itself, so the face comes back when no pixel
    // has a hue.
    QColor best = face;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor p = shot.pixelColor(x, y);
            // The saturation limit passes over grey pixels, such as those of the number, before
            // contrast decides among the rest.
            if (p.hslSaturation() >= 40 && contrastRatio(p.rgb(), face.rgb()) > contrastRatio(best.rgb(), face.rgb()))
                best = p;
        }
    return best;
}

// Writes the text the box itself would show for the value and commits it. This works for 0 too,
// whose text is a word and not a number.
void typeInto(NumSpin *spin, int value)
{
    spin->findChild<QLineEdit *>()->setText(spin->textFromValue(value));
    spin->commitText();
}

} // namespace

class TestMixerForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_clipIcons = lampIcons();
    }

    void init()
    {
        initParameterImage();
        // One unit, master page. It comes before the page is built, since the constructor may
        // already read these globals.
        configure(0, true);
        g_deviceLocked = 0;
        g_mixerSelectedColumn = 0;
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        g_systemBlocks[1][SystemByte::BridgeBits] = 0;
        std::memset(g_mixRememberedLevel, 0, sizeof g_mixRememberedLevel);
        // Clears the lamp bits of both units, so lamps lit by one test don't show in the next.
        std::memset(g_lampStatus, 0, sizeof g_lampStatus);
        m_page = new MixerForm;
        m_page->resize(1900, 700);
        m_page->show();
        m_page->updateChannelLayout();
    }

    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        QVERIFY(!g_mixerForm);
        // Code 2 is Chinese, the language that most captions here are compared in.
        g_languageCode = 2;
    }

    void switchesCarryTheirGroups()
    {
        // The switches don't stand in the order of their group numbers. The other tests address
        // them by position: 0 high level, 1 low level, 2 optical, 3 Bluetooth.
        const IntList ids{1, 3, 0, 2};
        for (int j = 0; j < 4; ++j)
            QCOMPARE(m_page->groupSwitches()[j]->m_value.toInt(), ids[j]);
    }

    void groupOffThenOn_data()
    {
        QTest::addColumn<int>("model");       // 0: no second unit
        QTest::addColumn<bool>("master");
        QTest::addColumn<int>("sw");          // switch 0..3
        QTest::addColumn<IntList>("outputs"); // outputs the switch covers
        QTest::addColumn<IntList>("bytes");   // input bytes it covers
        const IntList unit1{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // High level covers ten bytes, though a strip has just eight cells for it;
        // bytesWithoutCellsCount shows what follows from that.
        const IntList high{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("master, high level") << 0 << true << 0 << unit1 << high;
        QTest::newRow("master, low level") << 0 << true << 1 << unit1 << IntList{16, 17};
        QTest::newRow("master, optical") << 0 << true << 2 << unit1 << IntList{12, 13};
        QTest::newRow("master, Bluetooth") << 0 << true << 3 << unit1 << IntList{14, 15};
        QTest::newRow("master with a second unit") << 1 << true << 0 << unit1 << high;
        // The second unit's outputs start at 12. Model 1 has eight of them, up to 19, and model 2
        // ten, up to 21.
        QTest::newRow("slave model 1") << 1 << false << 0 << IntList{12, 13, 14, 15, 16, 17, 18, 19} << high;
        QTest::newRow("slave model 1, optical") << 1 << false << 2 << IntList{12, 13, 14, 15, 16, 17, 18, 19}
                                                << IntList{12, 13};
        QTest::newRow("slave model 2") << 2 << false << 0 << IntList{12, 13, 14, 15, 16, 17, 18, 19, 20, 21} << high;
    }

    // One click silences, the next restores. In "master, low level" the first click saves bytes 16
    // and 17 of outputs 0 to 9 in the mirror and sets them to 0; the second brings the saved
    // levels back, and the rows must equal the copy taken before.
    void groupOffThenOn()
    {
        QFETCH(int, model);
        QFETCH(bool, master);
        QFETCH(int, sw);
        QFETCH(IntList, outputs);
        QFETCH(IntList, bytes);
        configure(model, master);
        m_page->updateChannelLayout();
        fillPattern();
        m_page->InitMixData();
        const QByteArray levels = mixRows(g_workImage);
        myPushButton *button = m_page->groupSwitches()[sw];
        QVERIFY(!button->isSelected());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isSelected());
        // Goes through every output and all 20 bytes, so a switch that reached into another unit
        // or group would be caught as well.
        for (int n = 0; n < kOutputCount; ++n)
            for (int b = 0; b < 20; ++b) {
                const bool covered = outputs.contains(n) && bytes.contains(b);
                const quint8 was = quint8(levels.at(n * 20 + b));
                QCOMPARE(int(work(n, b)), covered ? 0 : int(was));
                // The mirror must hold the level from before the click; the working byte is 0 by
                // now and can't supply it.
                if (covered)
                    QCOMPARE(int(mirror(n, b)), int(was));
            }
        // The cells show it.
        const int col = columnOf(bytes[0]);
        QCOMPARE(m_page->strip(0)->cell(col)->levelSpin()->text(), QStringLiteral("关闭"));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isSelected());
        QCOMPARE(mixRows(g_workImage), levels);
        // Strip 0 shows the first output covered, which is output 12 on the slave page, not output
        // 0.
        QCOMPARE(m_page->strip(0)->cell(col)->levelSpin()->value(), int(work(outputs[0], bytes[0])));
    }

    // A cell edit between the clicks also writes the mirror, so the restore
    // keeps it: a cell raised and set back to off stays off.
    void cellEditBetweenTheClicksSurvives()
    {
        fillPattern();
        m_page->InitMixData();
        const QByteArray levels = mixRows(g_workImage);
        myPushButton *button = m_page->groupSwitches()[0];
        QTest::mouseClick(button, Qt::LeftButton);
        NumSpin *box = m_page->strip(2)->cell(4)->levelSpin();
        // This cell held 35. Typing 55 writes the working byte and the mirror, and one sounding
        // level is enough to clear the switch.
        typeInto(box, 55);
        QVERIFY(!button->isSelected()); // a cell of the group sounds again
        // Typing 0 takes the 0 to the mirror too and leaves the group silent again, so the switch
        // turns itself back on.
        typeInto(box, 0);
        QVERIFY(button->isSelected());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(int(work(2, 4)), 0);
        QCOMPARE(box->text(), QStringLiteral("关闭"));
        QByteArray expected = levels;
        // Output 2, byte 4: the one level that the restore must not bring back.
        expected[2 * 20 + 4] = 0;
        QCOMPARE(mixRows(g_workImage), expected);
    }

    // Kept: levels loaded while the group is off give way to the remembered
    // ones on the restore.
    void restoreAfterALoadBringsTheRememberedLevels()
    {
        fillPattern();
        m_page->InitMixData();
        const QByteArray levels = mixRows(g_workImage);
        myPushButton *button = m_page->groupSwitches()[3];
        QTest::mouseClick(button, Qt::LeftButton);
        fillPattern(); // as a load would write, the group silent in the file
        // Silences the Bluetooth bytes in the working image alone. The mirror still has what the
        // click saved, and the restore takes its levels from there.
        for (int n = 0; n < 10; ++n)
            work(n, 14) = work(n, 15) = 0;
        m_page->InitMixData();
        QVERIFY(button->isSelected());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(mixRows(g_workImage), levels);
    }

    void bytesWithoutCellsCount()
    {
        for (int n = 0; n < 10; ++n)
            for (int b = 0; b < 10; ++b)
                work(n, b) = 0;
        // Byte 9 belongs to the high-level group but has no cell. Its 30 keeps the switch clear
        // even though the eight cells shown are off, so the switch goes by the bytes and not by
        // the cells.
        work(6, 9) = 30;
        m_page->InitMixData();
        QVERIFY(!m_page->groupSwitches()[0]->isSelected());
        for (int c = 0; c < 8; ++c)
            QCOMPARE(m_page->strip(6)->cell(c)->levelSpin()->text(), QStringLiteral("关闭"));
        work(6, 9) = 0;
        m_page->InitMixData();
        QVERIFY(m_page->groupSwitches()[0]->isSelected());
    }

    void allZeroMirrorRestoresNothing()
    {
        for (int n = 0; n < 10; ++n) {
            work(n, 12) = work(n, 13) = 0;
            // With zeros in the mirror there is nothing to bring back.
            mirror(n, 12) = mirror(n, 13) = 0;
        }
        m_page->InitMixData();
        myPushButton *button = m_page->groupSwitches()[2];
        QVERIFY(button->isSelected());
        const QByteArray before = mixRows(g_workImage) + mixRows(g_bypassAllImage);
        QTest::mouseClick(button, Qt::LeftButton);
        // The click clears the switch although no level changed. The refresh below works the state
        // out from the levels again, finds the group silent and selects it.
        QVERIFY(!button->isSelected());
        QCOMPARE(mixRows(g_workImage) + mixRows(g_bypassAllImage), before);
        m_page->InitMixData();
        QVERIFY(button->isSelected());
    }

    // After a read the mirror of a bridged second may hold old levels; the
    // group switch must not split the pair with them.
    void bridgedPairStaysEqual_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("master");
        QTest::addColumn<int>("first");
        QTest::newRow("unit 1, pair 4") << 0 << true << 4;
        QTest::newRow("unit 1, pair 6") << 0 << true << 6;
        QTest::newRow("slave model 2, pair 16") << 2 << false << 16;
        // The same bit joins other outputs on model 1: 0x04 is the pair at 12 and 0x08 the pair at
        // 14. On model 2, as in unit 1, they are the pairs 4 and 6 places into the unit.
        QTest::newRow("slave model 1, pair 14") << 1 << false << 14;
    }

    void bridgedPairStaysEqual()
    {
        QFETCH(int, model);
        QFETCH(bool, master);
        QFETCH(int, first);
        configure(model, master);
        g_systemBlocks[first < 12 ? 0 : 1][SystemByte::BridgeBits] = first == 6 || first == 18 || first == 14 ? 0x08 : 0x04;
        // Makes sure that the bit chosen above really bridges this pair; without that the test
        // would prove nothing.
        QVERIFY(isBridged(first + 1, true));
        fillPattern();
        for (int b = 0; b < kMixInputBytes; ++b) {
            // The working levels of the pair start equal, as bridging requires, while the second's
            // mirror gets other ones: 91 at byte 1, for example.
            work(first + 1, b) = work(first, b);
            mirror(first + 1, b) = quint8(b + 90); // stale
        }
        m_page->updateChannelLayout();
        // Strips count from 0 on either page, so output 16 on the slave page is strip 4 and its
        // partner strip 5.
        const int position = first - (master ? 0 : 12);
        QVERIFY(m_page->strip(position + 1)->overlay()->isVisible());
        QVERIFY(!m_page->strip(position)->overlay()->isVisible());
        myPushButton *button = m_page->groupSwitches()[0];
        // Off and on again. The restore reads the mirror, so an old level left there for the
        // second would come back and split the pair.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        for (int b = 0; b < 20; ++b)
            QCOMPARE(int(work(first + 1, b)), int(work(first, b)));
        // And a cell edit of the first reaches the second's mirror as well.
        typeInto(m_page->strip(position)->cell(1)->levelSpin(), 12);
        QCOMPARE(int(mirror(first + 1, 1)), 12);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        for (int b = 0; b < 20; ++b)
            QCOMPARE(int(work(first + 1, b)), int(work(first, b)));
        // The pair being equal isn't enough: it has to be equal at the 12 typed between the
        // clicks.
        QCOMPARE(int(work(first + 1, 1)), 12);
    }

    void pagePerModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("master");
        QTest::addColumn<IntList>("strips");    // strips shown
        QTest::addColumn<QStringList>("titles"); // title labels 1..10 shown
        QTest::addColumn<int>("firstHigh");     // number in the first high-level tooltip
        QTest::addColumn<QString>("caption0");  // input label 0
        QTest::addColumn<int>("spins");
        const IntList all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Builds the expected titles from their numbers; these run on from 11 for the second unit.
        auto titles = [](const IntList &numbers) {
            QStringList out;
            for (int n : numbers)
                out << QStringLiteral("合频通道%1").arg(n);
            return out;
        };
        QTest::newRow("one unit") << 0 << true << all << titles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << 1
                                  << "1 高电平1" << 140;
        QTest::newRow("model 1, master") << 1 << true << all << titles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << 1
                                         << "1 高电平1" << 140;
        // Eight strips of 14 cells make 112 boxes, ten make 140. The tooltips start at 9 here and
        // at 11 for models 2 and 3, while the first caption reads the same for all three.
        QTest::newRow("model 1, slave") << 1 << false << IntList{0, 1, 2, 3, 4, 5, 6, 7}
                                        << titles({11, 12, 13, 14, 15, 16, 17, 18}) << 9 << "15 高电平9" << 112;
        QTest::newRow("model 2, slave") << 2 << false << all << titles({11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
                                        << 11 << "15 高电平9" << 140;
        // Model 3 leaves out strips 2 and 3, yet the titles shown still run from 11 to 18 without
        // a gap.
        QTest::newRow("model 3, slave") << 3 << false << IntList{0, 1, 4, 5, 6, 7, 8, 9}
                                        << titles({11, 12, 13, 14, 15, 16, 17, 18}) << 11 << "15 高电平9" << 112;
    }

    void pagePerModel()
    {
        QFETCH(int, model);
        QFETCH(bool, master);
        QFETCH(IntList, strips);
        QFETCH(QStringList, titles);
        QFETCH(int, firstHigh);
        QFETCH(QString, caption0);
        QFETCH(int, spins);
        configure(model, master);
        m_page->updateChannelLayout();
        QStringList shownTitles;
        for (int k = 0; k < MixerForm::kStripCount; ++k) {
            QCOMPARE(m_page->strip(k)->isVisible(), strips.contains(k));
            QCOMPARE(m_page->outputClips()[k]->isVisible(), strips.contains(k));
            // Hidden strips keep their outputs too: strip 2 of model 3 is still output 14, so a
            // strip's output follows from its position alone.
            QCOMPARE(m_page->strip(k)->output(), master ? k : k + 12);
            QCOMPARE(m_page->strip(k)->cell(13)->output(), master ? k : k + 12);
            // Label 0 is the page's own title, so the title of strip k is label k + 1.
            if (m_page->titleLabels()[k + 1]->isVisible())
                shownTitles << m_page->titleLabels()[k + 1]->text();
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(m_page->titleLabels()[0]->text(), QStringLiteral("输入增益向导"));
        MixRouteWidget *s = m_page->strip(0);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(s->cell(c)->toolTip(), QStringLiteral("高电平%1").arg(firstHigh + c));
        QCOMPARE(s->cell(8)->toolTip(), QStringLiteral("低电平左"));
        QCOMPARE(s->cell(11)->toolTip(), QStringLiteral("光纤右"));
        QCOMPARE(s->cell(13)->toolTip(), QStringLiteral("蓝牙/USBDAC右"));
        QTextDocument doc;
        // The caption is rich text with colour tags; the document drops them and leaves the words
        // that are read.
        doc.setHtml(m_page->inputLabels()[0]->text());
        QCOMPARE(doc.toPlainText(), caption0);
        doc.setHtml(m_page->inputLabels()[10]->text());
        // Row 10 is the eleventh input on the master page. Inputs of the second unit are numbered
        // from 15, so there it is 25.
        QCOMPARE(doc.toPlainText(), QStringLiteral("%1 光纤左").arg(master ? 11 : 25));
        QCOMPARE(m_page->spinBoxes().size(), spins);
        // A bridged second's boxes leave the keyboard list.
        g_systemBlocks[master ? 0 : 1][SystemByte::BridgeBits] = 0x04;
        m_page->InitMixData();
        // On model 1 the bit set above makes strip 1 the second, otherwise strip 5. Its 14 boxes
        // drop out of the list: 112 becomes 98 and 140 becomes 126.
        const int bridgedStrip = master ? 5 : (model == 1 ? 1 : 5);
        QCOMPARE(m_page->spinBoxes().size(), spins - (strips.contains(bridgedStrip) ? 14 : 0));
    }

    void inputCaptionColours()
    {
        // The channel's hue, as light as the page's face needs to read it
        // in the label's font.
        const QColor name = readableTextColour(QColor(g_channelColours[3]), QColor("#2e2e2e"),
                                               m_page->inputLabels()[3]->font());
        // The number is a fixed grey, and just the name takes the channel's colour, adjusted until
        // it can be read on the face.
        QCOMPARE(m_page->inputLabels()[3]->text(),
                 QStringLiteral("<font color='#bdbdbd'>4</font> <font color='%1'>高电平4</font>").arg(name.name()));
        // The captions carry their colours in their own text, so a new theme reaches them only
        // when applyTheme() writes them again.
        g_themeIndex = 1;
        m_page->applyTheme();
        QVERIFY(m_page->inputLabels()[3]->text().startsWith(QLatin1String("<font color='#4c4c4c'>4</font>")));
        const QColor title = readableTextColour(QColor("#daa200"), QColor("#eaeaea"), m_page->titleLabels()[0]->font());
        QCOMPARE(m_page->titleLabels()[0]->styleSheet(), QStringLiteral("color:%1;").arg(title.name()));
        g_themeIndex = 0;
        m_page->applyTheme();
    }

    // The names and the title as an X11 screen shows them, where thin
    // strokes come out paler than offscreen.
    void namesReadAtEveryScale_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("language");
        // 1366x768 (9 px), 1440x900 and 1600x900 (10 px), the design size.
        for (float scale : {0.55f, 0.65f, 1.0f})
            for (int theme : {0, 1})
                for (int language : {2, 1})
                    QTest::addRow("%.2f %s %s", double(scale), theme ? "gray" : "dark", language == 1 ? "en" : "zh")
                        << scale << theme << language;
    }

    // Builds the page at the given scale, theme and language, grabs the inked part of each name
    // and takes its strongest coloured pixel. That colour is recalculated as a thin X11 stroke,
    // and the result must reach kReadableTextContrast against the face.
    void namesReadAtEveryScale()
    {
        QFETCH(float, scale);
        QFETCH(int, theme);
        QFETCH(int, language);
        // A failed check leaves the function at once, so the globals are put back by a destructor,
        // which runs on that way out too. The lamps are copied when the object is made, before the
        // list is emptied.
        struct Restore {
            const QList<QPixmap> lamps = g_clipIcons;
            ~Restore()
            {
                g_uiScale = 1.0f;
                g_themeIndex = 0;
                applyTheme(0);
                SetLanguage::instance()->setLanguage(2);
                g_clipIcons = lamps;
            }
        } restore;
        // The page from init() was built at scale 1. Scale, theme, lamps and language are all set
        // before its successor is made, and cleanup() deletes that one.
        delete m_page;
        g_uiScale = scale;
        g_themeIndex = theme;
        applyTheme(theme);
        // The theme's lamps, of their size at this scale, beside the names.
        g_clipIcons.clear();
        // Appended in the order of the lamp levels: off, a little, heavy.
        for (const char *name : {"Clicp_ok", "Clicp_little", "Clicp_heave"})
            g_clipIcons.append(scalePixmap(g_themeOutputDir + QLatin1String(name)));
        SetLanguage::instance()->setLanguage(language);
        m_page = new MixerForm;
        // Tall enough to show every name without scrolling.
        m_page->resize(int(1900 * scale), int(2600 * scale));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
        m_page->updateChannelLayout();
        // The lamps move beside the names a moment later.
        QTRY_VERIFY(m_page->inputClips().last()->pos() != QPoint(0, 0));
        QVERIFY(lookSettled(m_page));
        // The output lamps, of the theme's size at this scale, level with their titles.
        const QStringList lamps = LayoutChecks::titleLamps(m_page->outputClips(), m_page->titleLabels().mid(1));
        QVERIFY2(lamps.isEmpty(), qPrintable(lamps.join(QLatin1String(", "))));
        const QColor face(theme ? "#eaeaea" : "#2e2e2e");
        // Pairs each label with the colour its hue is measured against; the title is the first,
        // followed by the input names.
        QList<QPair<QLabel *, QColor>> texts{{m_page->titleLabels()[0], QColor(theme ? "#daa200" : "#ffbe00")}};
        for (int i = 0; i < m_page->inputLabels().size(); ++i)
            texts.append({m_page->inputLabels()[i], QColor(g_channelColours[i])});
        QStringList unread;
        for (const auto &t : texts) {
            QLabel *label = t.first;
            QVERIFY(label->isVisible());
            // The theme's 16 px text at this scale.
            QCOMPARE(fontPixels(label->font()), scaledFontPixels(16, scale));
            TextChecks::ShownText shown;
            QVERIFY(TextChecks::shownText(label, &shown));
            // The bounds of the ink alone, moved from the label's coordinates to the page's, so
            // that lamps and neighbours stay out of the picture.
            const QRect glyphs = TextChecks::inked(shown).translated(label->mapTo(m_page, QPoint(0, 0)));
            const QImage shot = m_page->grab(glyphs).toImage();
            // If the face were not the one expected, the contrast below would be measured against
            // the wrong colour.
            QCOMPARE(QColor(faceColour(shot, shot.rect())), face);
            const QColor drawn = strongestHue(shot, face);
            const double seen = luminanceContrast(x11Stroke(drawn, face, label->font()), face);
            // Still the colour of its channel.
            const bool hueKept = qAbs(drawn.hslHue() - t.second.hslHue()) <= 3;
            // Failures are collected instead of ending the test, so one run names each label that
            // can't be read.
            if (seen < kReadableTextContrast || !hueKept)
                unread << QStringLiteral("%1 %2 shows %3:1").arg(label->objectName(), drawn.name()).arg(seen, 0, 'f', 2);
        }
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1String(", "))));
    }

    void clipLamps_data()
    {
        QTest::addColumn<bool>("master");
        QTest::addColumn<QByteArray>("unit1");
        QTest::addColumn<QByteArray>("unit2");
        QTest::addColumn<IntList>("outputLevels"); // lamps 0..2
        QTest::addColumn<IntList>("inputLevels");  // lamps 0, 8, 10
        // out A, out B (u16), in A, in B (u32), little-endian.
        const QByteArray lit = QByteArray::fromHex("0300" "0100" "01000100" "01000000");
        const QByteArray dark(12, '\0');
        // Traced through "lit": out A is 3 and out B is 1, so lamp 0 has both bits and shows 2,
        // lamp 1 has A alone and shows 1, lamp 2 is dark. In A has bits 0 and 16, in B bit 0: row
        // 0 shows 2, row 8, which is input byte 16, shows 1, and row 10 shows 0.
        QTest::newRow("master from unit 1") << true << lit << dark << IntList{2, 1, 0} << IntList{2, 1, 0};
        QTest::newRow("master ignores unit 2") << true << dark << lit << IntList{0, 0, 0} << IntList{0, 0, 0};
        QTest::newRow("slave from unit 2") << false << dark << lit << IntList{2, 1, 0} << IntList{2, 1, 0};
        // Input byte 12 (optical left) is caption row 10.
        QTest::newRow("optical row") << true << QByteArray::fromHex("0000" "0000" "00100000" "00100000") << dark
                                     << IntList{0, 0, 0} << IntList{0, 0, 2};
    }

    void clipLamps()
    {
        QFETCH(bool, master);
        QFETCH(QByteArray, unit1);
        QFETCH(QByteArray, unit2);
        QFETCH(IntList, outputLevels);
        QFETCH(IntList, inputLevels);
        // Model 2 gives a second unit in the master rows as well, so "master ignores unit 2" has
        // one to ignore.
        configure(2, master);
        m_page->updateChannelLayout();
        // The status holds 12 bytes for each unit, unit 1 first. The lamps change when
        // updateClipLamps() is called, not with the bytes.
        std::memcpy(g_lampStatus, unit1.constData(), 12);
        std::memcpy(g_lampStatus + 12, unit2.constData(), 12);
        m_page->updateClipLamps();
        for (int k = 0; k < 3; ++k)
            QCOMPARE(lampLevel(m_page->outputClips()[k]), outputLevels[k]);
        const IntList rows{0, 8, 10};
        for (int j = 0; j < 3; ++j)
            QCOMPARE(lampLevel(m_page->inputClips()[rows[j]]), inputLevels[j]);
    }

    // The selectors are the shown unit's: outputs 0, 2, 4 and 6 on the
    // master page, 12, 14, 16 and 18 on the slave page; the fourth pair of
    // each unit offers 30V.
    void sensitivitySelectors()
    {
        // Outputs 4 and 16 are the third selector of their pages, with different settings, so a
        // selector left on the other unit would show the wrong button.
        g_workImage.outputs[4].sensitivity = 2;
        g_workImage.outputs[16].sensitivity = 1;
        // Goes back to the master page at the end, so the change is tested in both directions.
        for (bool master : {true, false, true}) {
            configure(2, master);
            m_page->updateChannelLayout();
            const QList<SenForm *> &selectors = m_page->sensitivitySelectors();
            QCOMPARE(selectors.size(), 4);
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(selectors[k]->channel(), (master ? 0 : 12) + 2 * k);
                // Asks for visibility within the selector, so the answer doesn't depend on whether
                // the selector itself is on show.
                QCOMPARE(selectors[k]->button(4)->isVisibleTo(selectors[k]), k == 3);
            }
            // The button number is the setting plus one: 2 on output 4 checks button 3, and 1 on
            // output 16 checks button 2.
            QVERIFY(selectors[2]->button(master ? 3 : 2)->isChecked());
        }
    }

    void placement()
    {
        m_page->layoutControls();
        const QList<int> lines = m_page->painterWidget()->linePositions;
        QCOMPARE(lines.size(), 6);
        // The painter draws its lines at the strips' own separators; if the two lists differed,
        // lines would break between the captions and the cells.
        QCOMPARE(lines, m_page->strip(0)->separatorYs());
        for (int j = 1; j < lines.size(); ++j)
            QVERIFY(lines[j] > lines[j - 1]);
        // Each group switch stands above its first caption row.
        const QList<myPushButton *> &sw = m_page->groupSwitches();
        // The first caption row of each group, in the order of the switches.
        const IntList rows{0, 8, 10, 12};
        for (int j = 0; j < 4; ++j) {
            QVERIFY(sw[j]->geometry().bottom() < m_page->inputLabels()[rows[j]]->geometry().center().y());
            QCOMPARE(sw[j]->x(), sw[0]->x());
        }
        // The selectors reach their place a little after the layout call, hence the wait.
        QTRY_COMPARE(m_page->sensitivitySelectors()[1]->x(), m_page->findChild<QWidget *>("widget_mixtextarea")->width() - 75);
    }

    // The late pass after a switch lays the controls out again only when
    // what they are placed by has moved: else it paints nothing.
    void relayoutOnlyWhenMoved()
    {
        m_page->layoutControls();
        // Late layout passes and pending paints have to be over before counting starts, or they
        // would be put down to the call under test.
        QVERIFY(lookSettled(m_page));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Adds 1 for a paint and 0 for other events. Returning false lets the event go on
                // to its widget.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } count;
        // Qt drops the filter by itself when the counter is destroyed at the end of the test.
        m_page->installEventFilter(&count);
        m_page->painterWidget()->installEventFilter(&count);
        m_page->layoutControlsIfMoved();
        // No late pass may be waiting either, since it would paint after the count was taken.
        QCOMPARE(LayoutTimer::pendingWithin(m_page), 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(count.paints, 0);

        QLabel *label = m_page->inputLabels()[9];
        QWidget *lamp = m_page->inputClips()[9];
        const QPoint before = lamp->pos();
        // Moves a caption by hand. The lamp is placed by it, so the call must notice the shift and
        // bring the lamp 30 pixels down as well.
        label->move(label->pos() + QPoint(0, 30));
        m_page->layoutControlsIfMoved();
        QVERIFY(lookSettled(m_page));
        QCOMPARE(lamp->pos(), before + QPoint(0, 30));
        label->move(label->pos() - QPoint(0, 30));
        m_page->layoutControlsIfMoved();
        QVERIFY(lookSettled(m_page));
        QCOMPARE(lamp->pos(), before);
    }

    void bridgeVeilCoversTheSecond()
    {
        // 0x0C is both bits, 0x04 and 0x08: the pairs at 4 and 6 are bridged, and their seconds,
        // strips 5 and 7, get the veil.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x0C;
        m_page->InitMixData();
        for (int k = 0; k < MixerForm::kStripCount; ++k)
            QCOMPARE(m_page->strip(k)->overlay()->isVisible(), k == 5 || k == 7);
        QLabel *veil = m_page->strip(5)->overlay();
        QCOMPARE(veil->objectName(), QStringLiteral("MixerCtrlBK"));
        QCOMPARE(veil->height(), m_page->strip(5)->height());
        QCOMPARE(veil->width(), 2 * m_page->strip(5)->width());
        for (int theme : {0, 1}) {
            applyTheme(theme);
            // The veil has the colour of the page's face with an alpha of 0x99, about 60 percent,
            // so the strip below shows through faintly.
            QVERIFY(qApp->styleSheet().contains(
                QStringLiteral("QLabel#MixerCtrlBK { background-color: %1; }").arg(theme ? "#99eaeaea" : "#992e2e2e")));
        }
        applyTheme(0);
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        m_page->InitMixData();
        QVERIFY(!m_page->strip(5)->overlay()->isVisible());
    }

    void keysMoveAmongTheBoxes()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        const QList<NumSpin *> boxes = m_page->spinBoxes();
        QCOMPARE(boxes.size(), 140);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // With no box focused the key is not taken, and the caller may use it for something else.
        QVERIFY(!m_page->handleKey(&right)); // nothing focused
        boxes.last()->setFocus();
        // From the last box the right key wraps round to the first; the left key below goes the
        // other way.
        QVERIFY(m_page->handleKey(&right));
        QVERIFY(boxes.first()->hasFocus());
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QVERIFY(m_page->handleKey(&left));
        QVERIFY(boxes.last()->hasFocus());
        // The last box is strip 9, cell 13, which is input byte 15. The refresh has to bring the
        // 50 to the box first, because the key steps from the value it holds.
        work(9, 15) = 50;
        m_page->InitMixData();
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QVERIFY(m_page->handleKey(&up));
        QCOMPARE(int(work(9, 15)), 51);
    }

    // A click on a level box that is fully in view leaves the page where it
    // is (a scroll would put the next click on another cell); a box out of
    // view is scrolled to.
    void focusScrollsOnlyToBoxesOutOfView()
    {
        m_page->resize(1900, 420);
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        // The range must go past 300, so that 300 is a place between the ends that a scroll would
        // visibly leave.
        QTRY_VERIFY(bar->maximum() > 300);
        // Part way down: no row's scroll target is where the page stands.
        bar->setValue(300);
        QWidget *viewport = m_page->scrollArea()->viewport();
        auto inView = [viewport](QWidget *w) {
            return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
        };
        NumSpin *shown = nullptr;
        // Takes the first cell of strip 2 that is wholly in view; which one that is depends on the
        // layout, so it is searched for.
        for (int c = 0; c < 14 && !shown; ++c)
            if (inView(m_page->strip(2)->cell(c)->levelSpin()))
                shown = m_page->strip(2)->cell(c)->levelSpin();
        QVERIFY(shown);
        QTest::mouseClick(shown, Qt::LeftButton);
        QVERIFY(shown->hasFocus());
        QVERIFY(!m_page->scrollAnimation());
        QCOMPARE(bar->value(), 300);

        // Cell 13 is among the last rows, whose scroll goes to the end of the bar.
        NumSpin *hidden = m_page->strip(2)->cell(13)->levelSpin();
        QVERIFY(!inView(hidden));
        hidden->setFocus(Qt::TabFocusReason);
        QVERIFY(m_page->scrollAnimation());
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(inView(hidden));
    }

    // A click on a box in view while the page still scrolls toward an
    // earlier box ends that scroll where it stands: the clicked box stays
    // under the pointer.
    void focusInViewStopsARunningScroll()
    {
        m_page->resize(1900, 420);
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);
        bar->setValue(0);
        QWidget *viewport = m_page->scrollArea()->viewport();
        auto inView = [viewport](QWidget *w) {
            return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
        };
        NumSpin *far = m_page->strip(2)->cell(13)->levelSpin();
        QVERIFY(!inView(far));
        far->setFocus(Qt::TabFocusReason);
        // A guarded pointer, because the animation is deleted once it stops and the test goes on
        // asking about it.
        QPointer<QPropertyAnimation> scroll = m_page->scrollAnimation();
        QVERIFY(scroll);
        // Part of the way down, the scroll still running.
        QTRY_VERIFY(bar->value() > 40);
        // The test means something only if the scroll is still under way here, so this is made
        // sure of.
        QVERIFY(scroll && scroll->state() == QAbstractAnimation::Running);
        NumSpin *near = nullptr;
        // Looks in another strip for a box in view at this moment, with the bar part of the way
        // down.
        for (int c = 0; c < 14 && !near; ++c)
            if (inView(m_page->strip(4)->cell(c)->levelSpin()))
                near = m_page->strip(4)->cell(c)->levelSpin();
        QVERIFY(near);
        QTest::mouseClick(near, Qt::LeftButton);
        QVERIFY(near->hasFocus());
        // Read after the click, which should have ended the scroll; the bar must still stand here
        // once the animation is gone.
        const int stoppedAt = bar->value();
        QVERIFY(!scroll || scroll->state() == QAbstractAnimation::Stopped);
        QVERIFY(!m_page->scrollAnimation() || m_page->scrollAnimation() == scroll);
        // Gone once stopped; nothing moves the bar after it.
        QTRY_VERIFY(!scroll);
        QCOMPARE(bar->value(), stoppedAt);
        // Short of the end, which is where the scroll was heading: it was cut off and did not just
        // finish.
        QVERIFY(stoppedAt < bar->maximum());
        QVERIFY(inView(near));
    }

    // A box cut by the top or the bottom edge of the view is out of view:
    // focusing it scrolls, as a box wholly out of view does.
    void focusScrollsToBoxesPartlyInView_data()
    {
        QTest::addColumn<bool>("cutAtTop");
        QTest::addColumn<int>("cell");
        QTest::newRow("cut by the top edge") << true << 8;
        QTest::newRow("cut by the bottom edge") << false << 9;
    }

    void focusScrollsToBoxesPartlyInView()
    {
        QFETCH(bool, cutAtTop);
        QFETCH(int, cell);
        m_page->resize(1900, 420);
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);
        QWidget *viewport = m_page->scrollArea()->viewport();
        NumSpin *box = m_page->strip(2)->cell(cell)->levelSpin();
        // The position in the scrolled content, found by adding the bar's value to the place in
        // the view. With a top of 600, a height of 24 and a view of 300, the bar goes to 612 to
        // cut the box at the top, or to 312 to cut it at the bottom.
        const int top = box->mapTo(viewport, QPoint(0, 0)).y() + bar->value();
        // Half the box beyond the edge.
        const int position = cutAtTop ? top + box->height() / 2 : top + box->height() / 2 - viewport->height();
        QVERIFY2(position > 0 && position < bar->maximum(), qPrintable(QString::number(position)));
        bar->setValue(position);
        const QRect shown(box->mapTo(viewport, QPoint(0, 0)), box->size());
        // The two checks together say "partly in view": the box touches the view but doesn't fit
        // inside it.
        QVERIFY(viewport->rect().intersects(shown));
        QVERIFY(!viewport->rect().contains(shown));
        // Moving the bar by hand starts no animation, so one found after the focus came from the
        // focus.
        QVERIFY(!m_page->scrollAnimation());

        box->setFocus(Qt::TabFocusReason);
        QVERIFY(m_page->scrollAnimation());
        const int c = g_mixerSelectedColumn;
        // Restates the page's rule: columns from 11 on go to the end, from 5 on to 75 a column
        // times the scale, the others to the top. Column 8 gives 600 at scale 1, cut to the bar's
        // maximum in the next line.
        const int target = c >= 11 ? bar->maximum() : c >= 5 ? int(c * 75 * g_uiScale) : 0;
        const int expected = qMin(target, bar->maximum());
        // If the target were the present place, the last check would pass without a scroll.
        QVERIFY(expected != position);
        QTRY_COMPARE(bar->value(), expected);
    }

    void highlightStrip()
    {
        g_mixerSelectedColumn = 13; // a cell column, beyond the strips
        m_page->highlightStrip(2);
        // The same global holds a cell column or a strip. The old value 13 is past the ten strips,
        // so it must not be used to look up a strip to reset.
        QCOMPARE(g_mixerSelectedColumn, 2);
        QCOMPARE(m_page->strip(2)->findChild<QLabel *>("label_mixer_ch")->styleSheet(),
                 QStringLiteral("background:#3b3a3a;color:#82888f;"));
        m_page->highlightStrip(4);
        // Moving on to strip 4 has to give strip 2 its normal background back.
        QCOMPARE(m_page->strip(2)->findChild<QLabel *>("label_mixer_ch")->styleSheet(),
                 QStringLiteral("background:#292929;color:#82888f;"));
        // -1 stands for no strip and is accepted.
        QVERIFY(m_page->isStripShownOrNone(-1));
    }

    void paintsThePage()
    {
        for (int theme : {0, 1}) {
            // Sets the index alone, without applying a style sheet: the page takes its face from
            // the index when it paints.
            g_themeIndex = theme;
            const QImage shot = m_page->grab().toImage();
            QCOMPARE(shot.pixelColor(20, 20), QColor(theme ? "#eaeaea" : "#2e2e2e"));
            // The scrolled part shows the page's face too.
            const QPoint inside = m_page->scrollArea()->geometry().bottomLeft() + QPoint(12, -8);
            QCOMPARE(shot.pixelColor(inside), QColor(theme ? "#eaeaea" : "#2e2e2e"));
        }
        g_themeIndex = 0;
    }

private:
    // Sets the globals that describe the units together, as the bridge pairs must fit the model. A
    // page already open follows after updateChannelLayout().
    static void configure(int model, bool master)
    {
        g_secondUnitModel = model;
        g_cascadePresent = model != 0;
        g_showMasterUnit = master ? 1 : 0;
        setBridgePairStartsForModel(model);
    }

    // Finds the cell column of an input byte: 16 is column 8 and 12 is column 10. A byte without a
    // cell, such as 9, gives -1.
    static int columnOf(int inputByte)
    {
        for (int c = 0; c < MixRouteWidget::kCellCount; ++c)
            if (MixRouteWidget::kColumnInputByte[c] == inputByte)
                return c;
        return -1;
    }

    // Reads a lamp back from its picture: the index of the equal icon in g_clipIcons is the level,
    // and -1 means that no icon matches. The icons therefore have to differ from one another.
    static int lampLevel(ClipForm *clip)
    {
        const QImage shown = clip->lamp()->pixmap()->toImage();
        for (int i = 0; i < g_clipIcons.size(); ++i)
            if (g_clipIcons[i].toImage() == shown)
                return i;
        return -1;
    }

    TestSettingsDir m_settings;
    MixerForm *m_page = nullptr;
};

QTEST_MAIN(TestMixerForm)
#include "tst_MixerForm.moc"
