// The file menu: the naming rule, the start folder, loads and saves with and
// without a device, and end to end through the real worker against the
// simulator (what goes on the wire, what the device and the file hold).

#include <QtTest>

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "eq/EQForm.h"
#include "eq/OutEQControls.h"
#include "channels/CH_OutRoute.h"
#include "pages/DelayForm.h"
#include "pages/SingleDelayForm.h"
#include "tests/support/AppTestMain.h"
#include "widgets/NumSpin.h"
#include "device/GlobalConstants.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "presets/PresetFileBtn.h"
#include "presets/PresetFileNaming.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/PresetTestSupport.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>

using namespace presettest;

namespace {

// Builds the expected frame texts for one pass over a group of unit 1: the inputs in channel
// order, then the outputs. Since callers compare whole lists, this order is part of what is
// tested. 'w' selects write frames and anything else gives read frames.
QStringList records(QChar op, int group)
{
    QStringList f;
    // The last argument of a write text is the record's length; tst_PGFormLink.cpp passes
    // kOutputRecordSize in that place for an output. The literals here must therefore follow the
    // record sizes, or no expected write would match a sent one.
    for (int c = 0; c < kUnitInputs; ++c)
        f << (op == 'w' ? write(3, 1, group, c, 0, 112) : read(3, 1, group, c, 0x77));
    for (int c = 0; c < kUnitOutputs; ++c)
        f << (op == 'w' ? write(4, 1, group, c, 0, 296) : read(4, 1, group, c, 0x77));
    return f;
}

// The same text stands at both ends of an expected download, before the first record and after the
// last. Comparing it proves that both frames were sent and where, not which value each carried.
const QString mainOnOff = write(9, 1, 0, 5, 0, 8);
const QString liveName = write(9, 1, 0, 0, 0, 16);

// Waits for the send queue to drain and only then asks for idle(2). The && keeps this order: if
// the queue never empties, the result is false without the second wait.
bool settle(LinkHarness &link) { return link.waitFor([&] { return link.queueSize() == 0; }) && link.idle(2); }

// Returns the whole name field of the live image, including the bytes behind the terminator, so a
// test can also see leftovers of a longer earlier name. It takes the link data lock itself, and
// the tests call it after their own guard scope has closed.
QByteArray workName()
{
    LinkDataGuard guard;
    return bytesOf(g_workImage.head, kPresetNameSize);
}

// Gives a name as it lies in a record: GBK bytes, then zeros up to kPresetNameSize. "整机 备份" takes
// 2 + 2 + 1 + 2 + 2 = 9 bytes and the rest stays zero. The GBK text has to fit the field, because
// the replace keeps the field's length only then.
QByteArray nameField(const QString &text)
{
    QByteArray field(kPresetNameSize, '\0');
    const QByteArray gbk = toGbk(text);
    field.replace(0, gbk.size(), gbk);
    return field;
}

// Initialisation leaves bytes it does not own as they were: wipe the
// patterned data first, so every test starts from the start-up state.
void wipeGlobals()
{
    LinkDataGuard guard;
    // These sizeof expressions cover whole arrays because the globals are declared as arrays. If
    // one became a pointer, sizeof would give the pointer's size and most of the old pattern would
    // survive into the next test.
    std::memset(g_systemBlocks, 0, sizeof g_systemBlocks);
    std::memset(g_shadowSystemBlocks, 0, sizeof g_shadowSystemBlocks);
    // The cast to void * states that raw bytes are overwritten on purpose, which keeps compilers
    // from warning about memset on a structure type.
    std::memset(static_cast<void *>(g_presetStore), 0, sizeof g_presetStore);
    std::memset(static_cast<void *>(&g_workImage), 0, sizeof g_workImage);
    std::memset(static_cast<void *>(&g_shadowImage), 0, sizeof g_shadowImage);
}

// Gives the unlinked start state. The wipe has to come first, because resetGlobals sets start
// values that a later memset would erase. The edit histories live outside the wiped blocks and are
// cleared separately.
void resetState()
{
    wipeGlobals();
    LinkHarness::resetGlobals();
    g_linkActive = 0;
    clearEditHistoriesForNewImage();
}

} // namespace

// Works at two levels. Tests without a LinkHarness set g_linkActive by hand and read the request
// flags the button raises, so they check the decision alone. Tests with a LinkHarness let the
// worker act on those requests and check frames, device records and files. Qt Test runs init and
// cleanup around every data row, so no row may rely on what an earlier one left.
class TestPresetFileBtn : public QObject {
    Q_OBJECT
private slots:
    // Each row gets its own settings directory, since a successful save stores Preset_Path. With a
    // shared directory that folder would become the start folder of later tests, which expect "/".
    void init()
    {
        m_settings.reset(new TestSettingsDir);
        resetState();
    }
    // A failing QCOMPARE returns from the test at once, so the link flag is dropped here, where it
    // happens after a failure too.
    void cleanup() { g_linkActive = 0; }

    // The rows describe two steps: drop five characters, the length of both ".qxsh" and ".qxah",
    // then keep at most 13 bytes of GBK. The extension itself is not compared, so a file of the
    // other kind loses its ending as well.
    void namingRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("name");
        QTest::newRow("single scene") << "/tmp/x/Road Trip.qxsh" << false << "Road Trip";
        QTest::newRow("complete device") << "/tmp/x/All.qxah" << true << "All";
        QTest::newRow("other kind's extension, same length") << "/a/b/Mix.qxah" << false << "Mix";
        // Eight characters less five leave "abc". With exactly five nothing is left, and with
        // fewer than five nothing is cut.
        QTest::newRow("no extension still loses five") << "/a/b/abcdefgh" << false << "abc";
        QTest::newRow("as long as the extension: empty") << "/a/abcde" << true << "";
        QTest::newRow("shorter than the extension: whole") << "/a/abc" << false << "abc";
        QTest::newRow("cut to 13 bytes") << "/a/abcdefghijklmnopq.qxsh" << false << "abcdefghijklm";
        // Six Chinese characters take 12 bytes and the "a" is the thirteenth, so the limit falls
        // exactly between characters and the last one is dropped whole.
        QTest::newRow("13 bytes of Chinese and ASCII") << "/a/一二三四五六a七.qxsh" << false << "一二三四五六a";
        QTest::newRow("Chinese within 13 bytes") << "/场景/低音.qxah" << true << "低音";
    }

    void namingRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, whole);
        QFETCH(QString, name);
        QCOMPARE(presetNameFromFileName(path, whole), name);
        // A cut in the middle of a double-byte character keeps to 13 bytes.
        const QString cut = presetNameFromFileName(QStringLiteral("/a/一二三四五六七八.qxsh"), false);
        // Eight characters are 16 bytes in GBK, so the limit at 13 falls inside the seventh. The
        // first six, 12 bytes, must survive. What the split character turns into is left open, and
        // only the total length is bounded.
        QVERIFY(cut.startsWith(QStringLiteral("一二三四五六")));
        QVERIFY(toGbk(cut).size() <= kPresetNameTextBytes);
    }

    // Linked: byte 40 to 0 in both copies, the name into the image, the name
    // request raised and updateEffName. Unlinked: nothing at all.
    void afterLoadNamesTheDeviceOnlyWhileLinked_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("linked") << true;
        QTest::newRow("not linked") << false;
    }

    // Calls the step after a load directly, with no file or dialog involved. No worker runs here,
    // so a raised g_requestNameSend is still there to be read.
    void afterLoadNamesTheDeviceOnlyWhileLinked()
    {
        QFETCH(bool, linked);
        PresetFileBtn button;
        QSignalSpy named(&button, &PresetFileBtn::updateEffName);
        // Both copies start at slot 4, so the same two checks show the change to 0 while linked
        // and the untouched value while not linked.
        g_systemBlocks[0][SystemByte::CurrentPreset] = 4;
        g_shadowSystemBlocks[0][SystemByte::CurrentPreset] = 4;
        setName(g_workImage.head, "FromFile123456");   // 14 bytes: every byte must be replaced
        g_linkActive = linked ? 1 : 0;
        button.afterSceneFileLoaded(QStringLiteral("/x/一二三四五六七八.qxsh"), false);
        QCOMPARE(named.count(), linked ? 1 : 0);
        QCOMPARE(int(g_requestNameSend), linked ? 1 : 0);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::CurrentPreset]), linked ? 0 : 4);
        QCOMPARE(int(g_shadowSystemBlocks[0][SystemByte::CurrentPreset]), linked ? 0 : 4);
        const QByteArray name = workName();
        if (linked) {
            QVERIFY(name.startsWith(toGbk(QStringLiteral("一二三四五六"))));
            // Bytes 13 to 15 must be zero. The old name had its "6" at byte 13, so this fails if
            // the new name is merely copied over the front of the old one.
            QCOMPARE(name.mid(13), QByteArray(3, '\0'));
        } else {
            QCOMPARE(name.left(15), QByteArray("FromFile123456\0", 15));
        }
    }

    void menuHasFourEntriesInOrder()
    {
        PresetFileBtn button;
        const QList<QAction *> actions = button.menu()->actions();
        QCOMPARE(actions.size(), 4);
        // The order matters beyond looks: tst_PGFormLink.cpp triggers entries by index, 1 for the
        // single save and 2 for the complete load. A new or moved entry means changing those
        // constants too.
        const QStringList texts{"加载电脑上场景文件", "另存为电脑上场景文件", "加载整机场景", "保存整机场景"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(actions.at(i)->text(), texts.at(i));
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        button.setDevicePresetActionsEnabled(true);   // no device-preset entries: nothing to do
        QCOMPARE(button.menu()->actions().size(), 4);
    }

    void startFolder_data()
    {
        QTest::addColumn<int>("kind");   // 0 missing, 1 gone, 2 existing
        QTest::newRow("no setting") << 0;
        QTest::newRow("folder gone") << 1;
        QTest::newRow("existing folder") << 2;
    }

    // Both open dialogs and the single save must start in the same folder: the stored one if it
    // still exists, otherwise "/". Kind 0 writes no setting and relies on the fresh settings
    // directory from init.
    void startFolder()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString existing = dir.path();
        if (kind == 1)
            SettingsStore(g_keyPcFile).settings().setValue("Preset_Path", existing + "/gone");
        if (kind == 2)
            SettingsStore(g_keyPcFile).settings().setValue("Preset_Path", existing);
        PresetFileBtn button;
        // No answer is queued, because only the requests matter here. They are recorded in call
        // order: 0 is the single load, 1 the complete load, 2 the single save.
        FileDialogRecorder files;
        {
            // The slots are called with the link data lock held, as they are when a click on the
            // menu runs them.
            LinkDataGuard guard;
            button.OnOpenSiglePreset();
        }
        {
            LinkDataGuard guard;
            button.OnOpenAllPreset();
        }
        button.OnSaveSiglePreset();
        QCOMPARE(files.requests.size(), 3);
        for (const FileDialogRequest &r : files.requests)
            QCOMPARE(r.folder, kind == 2 ? existing : QStringLiteral("/"));
        QCOMPARE(files.requests.at(0).caption, QStringLiteral("加载电脑上场景文件"));
        QCOMPARE(files.requests.at(0).filter, g_singleSceneFilter);
        QCOMPARE(files.requests.at(1).caption, QStringLiteral("加载整机场景"));
        QCOMPARE(files.requests.at(1).filter, g_wholeDeviceFilter);
        QCOMPARE(files.requests.at(2).kind, FileDialogKind::Save);
        QCOMPARE(files.requests.at(2).defaultSuffix, QStringLiteral("qxsh"));
        QCOMPARE(files.requests.at(2).parent, &button);
    }

    void shortcutsOpenTheSingleSceneDialogs()
    {
        QWidget window;
        // The window owns the button and deletes it. The button is never clicked; it only has to
        // exist as a child for its shortcuts to work in that window.
        auto *button = new PresetFileBtn(&window);
        window.show();
        window.activateWindow();
        // Qt delivers a window's shortcuts only while that window is active, so the key clicks
        // below would do nothing without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FileDialogRecorder files;
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(files.requests.size(), 2);
        QCOMPARE(files.requests.at(0).kind, FileDialogKind::Open);
        QCOMPARE(files.requests.at(0).caption, QStringLiteral("加载电脑上场景文件"));
        QCOMPARE(files.requests.at(1).kind, FileDialogKind::Save);
        QCOMPARE(files.requests.at(1).caption, QStringLiteral("另存为电脑上场景文件"));
        Q_UNUSED(button);
    }

    // Not linked: the pages get the file (and its own preset name), no flag.
    void loadWhileNotLinkedRaisesNoFlag_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("single scene") << false;
        QTest::newRow("complete device") << true;
    }

    void loadWhileNotLinkedRaisesNoFlag()
    {
        QFETCH(bool, whole);
        QTemporaryDir dir;
        const QString path = dir.filePath(whole ? "Everything.qxah" : "Scene.qxsh");
        // Writes a file of patterned data and returns the same contents for comparison. The reset
        // that follows clears the globals, so any match later on can only come from loading the
        // file.
        auto expected = writePatternFile(path, !whole, 3, "OwnName");
        QVERIFY(expected);
        resetState();
        // Plants an undo step and a bypass gain for output 2. Both belong to the old image, and
        // the load must discard them, or an undo or restore would put old values into the new
        // scene.
        pushOutputHistory(2);
        g_bypassAllImage.outputs[2].bands[1].gain = 100;

        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(path);
        whole ? button.OnOpenAllPreset() : button.OnOpenSiglePreset();

        QCOMPARE(box.calls.size(), 0);
        QCOMPARE(int(g_requestBulkPending), 0);
        QCOMPARE(int(g_requestPresetFileSingle), 0);
        QCOMPARE(int(g_requestPresetFileComplete), 0);
        QCOMPARE(int(g_requestNameSend), 0);
        // While not linked, the preset name is the one stored inside the file, "OwnName", and not
        // the file's own name.
        QCOMPARE(workName(), bytesOf(expected->live.head, kPresetNameSize));
        // Output 23 and input 35 lie in the second unit's half of the image, so a load that filled
        // only the first unit would fail here. The input is read from the shadow image, which
        // shows that both copies are filled.
        QCOMPARE(bytesOf(g_workImage.outputBytes(23), kOutputRecordSize),
                 bytesOf(expected->live.outputBytes(23), kOutputRecordSize));
        QCOMPARE(bytesOf(g_shadowImage.inputBytes(35), kInputRecordSize),
                 bytesOf(expected->live.inputBytes(35), kInputRecordSize));
        if (whole)
            QCOMPARE(bytesOf(g_presetStore[0][5].outputBytes(11), kOutputRecordSize),
                     bytesOf(expected->store[0][5].outputBytes(11), kOutputRecordSize));
        // Nothing of the old image is left to undo or restore.
        QCOMPARE(g_outputHistory[2].snapshots.size(), 0);
        QCOMPARE(int(g_bypassAllImage.outputs[2].bands[1].gain), kGainZero);
        // Loading never moves the last folder.
        QCOMPARE(button.lastFolder(), QStringLiteral("/"));
    }

    // A failed load changes nothing and, while linked, drops the bulk flag
    // at once; so does a link lost while the reader's message box was open.
    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<bool>("dropLinkInBox");
        QTest::newRow("linked") << false;
        QTest::newRow("link lost while the box is open") << true;
    }

    // The single-scene file is refused by the complete load, which reports it in a message box.
    // The hook acts as that box, so the test can look at the flags, and drop the link, at the
    // moment the box is open.
    void failedLoadChangesNothing()
    {
        QFETCH(bool, dropLinkInBox);
        QTemporaryDir dir;
        const QString path = dir.filePath("Whole.qxsh");
        QVERIFY(writePatternFile(path, true, 4));   // a complete load of a single file fails
        resetState();
        // Captured after the reset and before the load, so the byte comparisons at the end measure
        // the effect of the failed load alone.
        const auto before = Contents::capture();
        g_linkActive = 1;

        PresetFileBtn button;
        FileDialogRecorder files;
        QStringList texts;
        int bulkInBox = -1;
        setMsgBoxHook([&](const QString &text, int, int, int) {
            texts << text;
            // The bulk flag must be 1 here and 0 after the call: it is raised before the file is
            // read and stays up for as long as the box is open.
            bulkInBox = g_requestBulkPending;
            // With the link gone by the time the box closes, the flag still has to be cleared.
            // Clearing it only while linked would leave it raised.
            if (dropLinkInBox)
                g_linkActive = 0;
            return MsgBoxOutcome{};
        });
        files.answer(path);
        {
            LinkDataGuard guard;
            button.OnOpenAllPreset();
        }
        // The hook refers to local variables, so it is removed before the first check. A failing
        // check returns from the function and would otherwise leave the hook pointing at variables
        // that no longer exist.
        setMsgBoxHook(nullptr);

        QCOMPARE(texts, QStringList{"非整机音效文件"});
        QCOMPARE(bulkInBox, 1);
        QCOMPARE(int(g_requestBulkPending), 0);
        QCOMPARE(int(g_requestPresetFileComplete), 0);
        QCOMPARE(int(g_requestNameSend), 0);
        const auto after = Contents::capture();
        QVERIFY(std::memcmp(&after->live, &before->live, sizeof before->live) == 0);
        QVERIFY(std::memcmp(after->store, before->store, sizeof before->store) == 0);
        QVERIFY(std::memcmp(after->system, before->system, sizeof before->system) == 0);
    }

    // Single save without a device: the file, the tip, the folder stored, no
    // preset name. The folder and the file name are not ASCII and survive.
    void saveSingleRoundTripsANonAsciiPath()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("场景 文件夹"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/低音 预置.qxsh");
        {
            LinkDataGuard guard;
            fill(g_workImage.outputBytes(4), kOutputRecordSize, 9);
            setName(g_workImage.head, "Live");
        }
        // Copied out now, because the reset further down wipes the image before the file is loaded
        // again.
        const QByteArray record = bytesOf(g_workImage.outputBytes(4), kOutputRecordSize);

        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(path);
        button.OnSaveSiglePreset();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("保存场景成功"));
        QCOMPARE(box.last().kind, MsgBoxKind::Tip);
        QCOMPARE(box.last().mode, MsgBoxButtonMode::NoButtons);
        QCOMPARE(box.last().ms, kMsgBoxNoticeMs);
        QCOMPARE(button.lastFolder(), folder);
        QCOMPARE(SettingsStore(g_keyPcFile).readText("Preset_Path"), folder);
        // A save without a device leaves the live name alone: it is still "Live", not the file's
        // name.
        QCOMPARE(workName().left(5), QByteArray("Live\0", 5));
        // The locale codec is shared by the whole process and decides how text is converted
        // elsewhere, so it has to be UTF-8 after the save.
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));

        resetState();
        files.answer(path);
        {
            LinkDataGuard guard;
            button.OnOpenSiglePreset();
        }
        // The folder stored by the save is where the next dialog starts, although it was reached
        // through another menu entry.
        QCOMPARE(files.requests.last().folder, folder);
        QCOMPARE(bytesOf(g_workImage.outputBytes(4), kOutputRecordSize), record);
        QCOMPARE(workName().left(5), QByteArray("Live\0", 5));
    }

    void failedSaveReportsAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        // The parent folders do not exist, so the file cannot be created and the save has to
        // report an error.
        files.answer(dir.filePath("missing/folder/x.qxsh"));
        button.OnSaveSiglePreset();
        QCOMPARE(box.last().text, QStringLiteral("另存为电脑上场景保存错误"));
        QCOMPARE(box.last().kind, MsgBoxKind::Error);
        // The complete save of a pending file that cannot be written.
        g_linkActive = 1;
        files.answer(dir.filePath("missing/y.qxah"));
        {
            LinkDataGuard guard;
            button.OnSaveAllPreset();
        }
        // While linked, choosing a file for a complete save only raises the request to read all
        // groups. Writing comes later, in SaveAllPresetFile, so the missing folder has caused no
        // error yet.
        QCOMPARE(int(g_requestReadAllGroups), 1);
        // Called by hand in place of the worker's readOutAllData signal, which triggers it in the
        // end-to-end save.
        button.SaveAllPresetFile();
        QCOMPARE(box.last().text, QStringLiteral("保存整机场景错误"));
    }

    void saveCompleteNeedsTheLink()
    {
        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer("/tmp/never.qxah");
        {
            LinkDataGuard guard;
            button.OnSaveAllPreset();
        }
        // The refusal comes before the file dialog, so the user is not asked for a path that could
        // not be used.
        QCOMPARE(files.requests.size(), 0);
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("未连接设备"));
        QCOMPARE(box.last().mode, MsgBoxButtonMode::Ok);
        QCOMPARE(int(g_requestReadAllGroups), 0);
        // Without a pending path the read-back's end writes nothing.
        button.SaveAllPresetFile();
        QCOMPARE(box.calls.size(), 1);
    }

    // A file loaded with the main window there: the pages show the file's
    // values of output 3 (its channel strip, its delay row, its band strip).
    void loadRefreshesEveryPage_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("single scene") << false;
        QTest::newRow("complete device") << true;
    }

    void loadRefreshesEveryPage()
    {
        QFETCH(bool, whole);
        startWidgetTests();
        QTemporaryDir dir;
        const QString path = dir.filePath(whole ? "Car.qxah" : "Car.qxsh");
        {
            LinkDataGuard guard;
            initParameterImage();
            OutputChannelRecord &r = g_workImage.outputs[3];
            // Gains count tenths of a decibel from 600: 450 is 150 below, so -15 dB, and 660 is 60
            // above, so +6 dB. Delays count 96 to the millisecond, so 288 is 3 ms.
            r.gain = 450;          // -15 dB
            r.delay = 288;         // 3 ms
            r.bands[2].gain = 660; // +6 dB
            QVERIFY(PresetFileCodec().saveFile(path, !whole));
            // Puts the defaults back after the file is written, so the pages start from values
            // that differ from the file's.
            initParameterImage();
        }

        Zentor window;
        window.show();
        EQForm *page = g_outputEqPage;
        // The band strips show the selected output, so output 3 is chosen before the refresh.
        // Otherwise they would show another channel's gains.
        page->setCurrentChannel(3);
        window.refreshAllPages(false);
        auto *stripGain = page->m_outputStrips[3]->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Gain"));
        auto *rowGain = g_delayForm->row(3)->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Gain"));
        auto *rowDelay = g_delayForm->row(3)->findChild<NumSpin *>(QStringLiteral("QSpin_DelayMS"));
        // Finds the strip by the band it shows, not by its position, and searches anew on each
        // call. If no strip shows band 2 it returns -1, which matches neither expected gain.
        const auto bandGain = [page] {
            for (int p = 0; p < kOutputEqBands; ++p)
                if (page->bandStrip(p)->band() == 2)
                    return page->bandStrip(p)->findChild<NumSpin *>(QStringLiteral("QSpin_EQDB"))->value();
            return -1;
        };
        // Checks the state before the load; without it, the later checks could pass on values that
        // had been there all along.
        QCOMPARE(stripGain->value(), kGainZero);
        QCOMPARE(rowDelay->value(), 0);
        QCOMPARE(bandGain(), kGainZero);

        auto *button = window.findChild<PresetFileBtn *>();
        QVERIFY(button);
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(path);
        const QString entry = whole ? QStringLiteral("加载整机场景") : QStringLiteral("加载电脑上场景文件");
        for (QAction *a : button->menu()->actions())
            if (a->text() == entry)
                a->trigger();
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(box.calls.size(), 0);
        QCOMPARE(stripGain->value(), 450);
        QCOMPARE(rowGain->value(), 450);
        QCOMPARE(rowDelay->value(), 288);
        // The load must keep the user's selected output while it replaces all the values shown.
        QCOMPARE(g_currentOutputChannel, 3);
        QCOMPARE(bandGain(), 660);
        // dataErrorPrompt is a static member shared by all NumSpin objects, so it is set to the
        // normal box for the tests that follow.
        NumSpin::dataErrorPrompt = &NumSpin::showDataErrorBox;
    }

    // --- End to end --------------------------------------------------------

    void linkedSingleLoadSendsTheSingleFileDownload()
    {
        LinkHarness link;
        QTemporaryDir dir;
        const QString path = dir.filePath("Road Trip.qxsh");
        auto file = writePatternFile(path, true, 11);
        QVERIFY(file);
        wipeGlobals();
        LinkHarness::resetGlobals();
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        // Drops the frames of connecting and reading, so the exact comparison below sees only what
        // the load sends.
        link.sim->clearRecords();

        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(path);
        {
            LinkDataGuard guard;
            button.OnOpenSiglePreset();
        }
        QVERIFY(link.waitForEvent("sendDownPresetFile 1", 15000));
        // The number has to match the expected list: the opening system write, one write per input
        // and output, the closing system write and the name. If the record counts change, this
        // wait must change with them.
        QVERIFY(link.waitFor([&] { return link.framesWithoutPolls().size() >= 33; }, 15000) && settle(link));
        const QStringList expected = QStringList{mainOnOff} + records('w', 0) + QStringList{mainOnOff, liveName};
        QCOMPARE(link.framesWithoutPolls(), expected);
        for (int c = 0; c < kUnitInputs; ++c)
            QCOMPARE(link.sim->inputRecord(1, 0, c), bytesOf(file->live.inputBytes(c), kInputRecordSize));
        for (int c = 0; c < kUnitOutputs; ++c)
            QCOMPARE(link.sim->outputRecord(1, 0, c), bytesOf(file->live.outputBytes(c), kOutputRecordSize));
        // The device gets the file's base name. Ten bytes are the nine of "Road Trip" and its
        // terminator, so a longer leftover name would fail.
        QCOMPARE(link.sim->presetName(1, 0).left(10), QByteArray("Road Trip\0", 10));
        QCOMPARE(int(quint8(link.sim->systemBlock(1).at(SystemByte::CurrentPreset))), 0);
        QCOMPARE(int(g_requestBulkPending), 0);
    }

    void linkedCompleteLoadFillsBothUnits()
    {
        LinkHarness link;
        QTemporaryDir dir;
        const QString path = dir.filePath("Whole Car.qxah");
        g_cascadePresent = true;
        auto file = writePatternFile(path, false, 21);
        QVERIFY(file);
        wipeGlobals();
        LinkHarness::resetGlobals();
        link.sim->setSecondUnit('C');
        link.sim->setSecondUnitLinkAfterPolls(2);   // found once unit 1 has been read
        QVERIFY(link.connectAndRead());
        // The load starts only after the second unit has been read as well; a read still under way
        // could mix its frames and data with the download.
        QVERIFY(link.waitForEvent("reDataOver 2", 10000));
        QVERIFY(link.idle(2));
        link.sim->clearRecords();

        PresetFileBtn button;
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(path);
        {
            LinkDataGuard guard;
            button.OnOpenAllPreset();
        }
        QVERIFY(link.waitForEvent("sendDownPresetFile 1", 15000));
        QVERIFY(link.waitFor([&] { return link.queueSize() == 0; }, 30000) && settle(link));

        QCOMPARE(box.calls.size(), 0);
        for (int unit = 1; unit <= 2; ++unit) {
            // Only the bytes below ReadOnlyArea are compared, since the load is not expected to
            // change the rest.
            QByteArray system = bytesOf(file->system[unit - 1].bytes, SystemByte::ReadOnlyArea);
            system[SystemByte::CurrentPreset] = 0;   // no device slot is current after a load
            // The link sends unit 1's items to both units, but each unit's
            // own output types (items 6 and 7, bytes 16..31).
            const QByteArray device = link.sim->systemBlock(unit).left(SystemByte::ReadOnlyArea);
            for (int b = 0; b < SystemByte::ReadOnlyArea; ++b) {
                // Unit 1 is compared on every byte, unit 2 only from ChannelTypes up to byte 31,
                // because its other system items come from unit 1 and need not equal its own part
                // of the file.
                const bool ownItem = b >= SystemByte::ChannelTypes && b < 32;
                if (unit == 2 && !ownItem)
                    continue;
                QVERIFY2(device.at(b) == system.at(b), qPrintable(QStringLiteral("unit %1 system byte %2").arg(unit).arg(b)));
            }
            // The live image holds both units one after the other, so unit 2's input 0 is found at
            // index kUnitInputs. The slots below are stored per unit and need no such offset.
            for (int c = 0; c < kUnitInputs; ++c)
                QCOMPARE(link.sim->inputRecord(unit, 0, c),
                         bytesOf(file->live.inputBytes((unit - 1) * kUnitInputs + c), kInputRecordSize));
            for (int c = 0; c < kUnitOutputs; ++c)
                QCOMPARE(link.sim->outputRecord(unit, 0, c),
                         bytesOf(file->live.outputBytes((unit - 1) * kUnitOutputs + c), kOutputRecordSize));
            // Device groups count from 1, because group 0 is the live one, while the store counts
            // from 0: group 6 is compared with store[unit - 1][5].
            for (int g = 1; g <= kPresetSlots; ++g) {
                const ParameterImage &slot = file->store[unit - 1][g - 1];
                for (int c = 0; c < kUnitInputs; ++c)
                    QCOMPARE(link.sim->inputRecord(unit, g, c), bytesOf(slot.inputBytes(c), kInputRecordSize));
                for (int c = 0; c < kUnitOutputs; ++c)
                    QCOMPARE(link.sim->outputRecord(unit, g, c), bytesOf(slot.outputBytes(c), kOutputRecordSize));
            }
        }
        for (int g = 1; g <= kPresetSlots; ++g)
            QCOMPARE(link.sim->presetName(1, g).left(15), bytesOf(file->store[0][g - 1].head, 15));
        QCOMPARE(int(quint8(link.sim->systemBlock(1).at(SystemByte::CurrentPreset))), 0);
        QCOMPARE(link.sim->presetName(1, 0).left(10), QByteArray("Whole Car\0", 10));
    }

    void saveCompleteReadsTheSlotsFirst()
    {
        LinkHarness link;
        for (int g = 1; g <= kPresetSlots; ++g) {
            link.sim->setPresetName(1, g, QByteArray("Dev") + QByteArray::number(g));
            // The seed differs between slots for the same channel: output 3 gets 43 in slot 2 and
            // 63 in slot 3. A record read into the wrong slot therefore shows up in the file
            // comparison.
            for (int c = 0; c < kUnitOutputs; ++c)
                link.sim->setOutputRecord(1, g, c, pattern(kOutputRecordSize, g * 20 + c));
            for (int c = 0; c < kUnitInputs; ++c)
                link.sim->setInputRecord(1, g, c, pattern(kInputRecordSize, g * 30 + c));
        }
        QVERIFY(link.connectAndRead());
        QVERIFY(link.idle(1));
        link.sim->clearRecords();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("整机 备份.qxah"));
        PresetFileBtn button;
        // Links the end of the worker's read-back to the writing of the file. Without this
        // connection the request would be served and no file would appear.
        connect(link.worker, &DataCommunication::readOutAllData, &button, &PresetFileBtn::SaveAllPresetFile);
        FileDialogRecorder files;
        MsgBoxRecorder box;
        files.answer(path);
        {
            LinkDataGuard guard;
            button.OnSaveAllPreset();
        }
        QCOMPARE(files.requests.last().defaultSuffix, QStringLiteral("qxah"));
        QVERIFY(!QFileInfo::exists(path));   // only once the read-back is complete
        QTRY_VERIFY_WITH_TIMEOUT(!box.calls.isEmpty(), 20000);
        QCOMPARE(box.last().text, QStringLiteral("保存整机场景成功"));
        QVERIFY(settle(link));

        QStringList six;
        for (int g = 1; g <= kPresetSlots; ++g)
            six << records('r', g);
        // Only the leading frames are compared, because the name write follows once the file is
        // saved. All slots must be read in order, inputs before outputs, with nothing sent in
        // between.
        QCOMPARE(link.framesWithoutPolls().mid(0, six.size()), six);
        const QJsonObject document = readFileDocument(path);
        const QJsonArray groups = document.value("data").toArray();
        // Element 0 comes before the slots, so slot g stands at index g and needs no shift.
        QCOMPARE(groups.size(), 1 + kPresetSlots);
        for (int g = 1; g <= kPresetSlots; ++g) {
            const QJsonObject group = groups.at(g).toObject();
            const QJsonArray outputs = group.value("output").toObject().value("output").toArray();
            const QJsonArray inputs = group.value("music").toObject().value("music").toArray();
            for (int c = 0; c < kUnitOutputs; ++c)
                QCOMPARE(jsonBytes(outputs.at(c).toArray()), link.sim->outputRecord(1, g, c));
            for (int c = 0; c < kUnitInputs; ++c)
                QCOMPARE(jsonBytes(inputs.at(c).toArray()), link.sim->inputRecord(1, g, c));
        }
        // The file's name becomes the device's current preset name.
        QCOMPARE(link.sim->presetName(1, 0).left(15), nameField(QStringLiteral("整机 备份")).left(15));
        QCOMPARE(button.lastFolder(), dir.path());

        // The chosen file is written once: a later read-back writes nothing.
        QVERIFY(button.pendingPath().isEmpty());
        // The file is removed so that its mere existence would reveal a second write.
        QVERIFY(QFile::remove(path));
        {
            LinkDataGuard guard;
            // Raises the read-back directly, without the menu, so no path is pending when it ends.
            g_requestReadAllGroups = 1;
        }
        // The save above caused the first readOutAllData, so the second entry in the log marks the
        // end of this read-back. Checking for the file earlier would prove nothing.
        QVERIFY(link.waitFor([&] { return link.log.count(QStringLiteral("readOutAllData")) == 2; }, 20000));
        QVERIFY(settle(link));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(box.count(QStringLiteral("保存整机场景成功")), 1);
    }

private:
    // Replaced in init for every row; the last directory lives until the test object is destroyed.
    std::unique_ptr<TestSettingsDir> m_settings;
};

HARLO_APP_TEST_MAIN(TestPresetFileBtn)
#include "tst_PresetFileBtn.moc"
