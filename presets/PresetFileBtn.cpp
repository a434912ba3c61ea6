#include "presets/PresetFileBtn.h"

#include "app/ShellGlobals.h"
#include "app/Zentor.h"
#include "device/DeviceText.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/EQForm.h"
#include "presets/PresetFileNaming.h"
#include "widgets/DataErrorWarning.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>

namespace {

const QString kPresetPathKey = QStringLiteral("Preset_Path");
const QString kRootFolder = QStringLiteral("/");
// The kind's suffix for the save dialog ("qxsh"): Qt's own dialog adds none
// by itself. Built on use: the extensions live in another file's statics.
QString suffixOf(const QString &extension)
{
    return extension.mid(1);
}
// How long the status poll may not overwrite the display after a complete load.
constexpr int kCompleteLoadHoldMs = 3000;


} // namespace

PresetFileBtn::PresetFileBtn(QWidget *parent)
    : QPushButton(parent)
    , m_settingsKey(kPresetPathKey)
{
    setCursor(Qt::PointingHandCursor);
    buildMenu();
}

void PresetFileBtn::buildMenu()
{
    m_menu = new QMenu(this);
    if (m_devicePresetEntries) {
        m_loadDevicePreset = new QAction(this);
        m_saveDevicePreset = new QAction(this);
        m_deleteDevicePreset = new QAction(this);
        m_menu->addAction(m_loadDevicePreset);
        m_menu->addAction(m_saveDevicePreset);
        m_menu->addAction(m_deleteDevicePreset);
    }
    m_loadSingle = new QAction(this);
    m_saveSingle = new QAction(this);
    m_loadAll = new QAction(this);
    m_saveAll = new QAction(this);
    m_menu->addAction(m_loadSingle);
    m_menu->addAction(m_saveSingle);
    m_menu->addAction(m_loadAll);
    m_menu->addAction(m_saveAll);
    retranslateMenu();

    connect(this, &QPushButton::clicked, this, &PresetFileBtn::popupmenu);
    connect(m_loadSingle, &QAction::triggered, this, &PresetFileBtn::OnOpenSiglePreset);
    connect(m_saveSingle, &QAction::triggered, this, &PresetFileBtn::OnSaveSiglePreset);
    connect(m_loadAll, &QAction::triggered, this, &PresetFileBtn::OnOpenAllPreset);
    connect(m_saveAll, &QAction::triggered, this, &PresetFileBtn::OnSaveAllPreset);
    if (m_devicePresetEntries) {
        connect(m_loadDevicePreset, &QAction::triggered, this, &PresetFileBtn::OnLoadMCUPreset);
        connect(m_saveDevicePreset, &QAction::triggered, this, &PresetFileBtn::OnSaveMCUPreset);
        connect(m_deleteDevicePreset, &QAction::triggered, this, &PresetFileBtn::OnDelMCUPreset);
    }

    m_saveShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    m_openShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+O")), this);
    connect(m_saveShortcut, &QShortcut::activated, this, &PresetFileBtn::OnSaveSiglePreset);
    connect(m_openShortcut, &QShortcut::activated, this, &PresetFileBtn::OnOpenSiglePreset);

    m_lastFolder = SettingsStore(g_keyPcFile).readText(m_settingsKey);
    applyStartFolderRule();
}

void PresetFileBtn::retranslateMenu()
{
    if (m_loadDevicePreset) {
        m_loadDevicePreset->setText(tr("加载 机器预置场景"));
        m_saveDevicePreset->setText(tr("另存为 机器预置场景"));
        m_deleteDevicePreset->setText(tr("删除 机器预置场景"));
    }
    m_loadSingle->setText(tr("加载电脑上场景文件"));
    m_saveSingle->setText(tr("另存为电脑上场景文件"));
    m_loadAll->setText(tr("加载整机场景"));
    m_saveAll->setText(tr("保存整机场景"));
}

void PresetFileBtn::setDevicePresetActionsEnabled(bool enabled)
{
    for (QAction *action : {m_loadDevicePreset, m_saveDevicePreset, m_deleteDevicePreset})
        if (action)
            action->setEnabled(enabled);
}

void PresetFileBtn::popupmenu()
{
    m_menu->exec(mapToGlobal(QPoint(0, height())));
}

void PresetFileBtn::applyStartFolderRule()
{
    if (m_lastFolder.isEmpty() || !dirExists(m_lastFolder))
        m_lastFolder = kRootFolder;
}

void PresetFileBtn::storeLastFolder(const QString &file)
{
    m_lastFolder = QFileInfo(file).absolutePath();
    SettingsStore(g_keyPcFile).settings().setValue(m_settingsKey, m_lastFolder);
}

// A file chosen while the veil covers a transfer (a read-all, a slot recall)
// waits for its end: the replies still to come store their records into the
// image, over a loaded file's, and a save would take a half-read image.
void PresetFileBtn::runAfterTransfer(std::function<void()> step)
{
    Zentor *window = mainWindow();
    LoadDisplayDlg *veil = window ? window->loadingVeil() : nullptr;
    if (!veil || !veil->coversTransfer()) {
        step();
        return;
    }
    m_afterTransfer = std::move(step);
    // Queued: what the worker reported with the end (read-all finished, link
    // lost) is handled first.
    connect(veil, &LoadDisplayDlg::transferEnded, this, &PresetFileBtn::runWaitingStep,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void PresetFileBtn::runWaitingStep()
{
    Zentor *window = mainWindow();
    if (window && window->loadingVeil())
        disconnect(window->loadingVeil(), &LoadDisplayDlg::transferEnded, this, &PresetFileBtn::runWaitingStep);
    std::function<void()> step = std::move(m_afterTransfer);
    m_afterTransfer = nullptr;
    // A transfer that started meanwhile is waited for as well.
    if (step)
        runAfterTransfer(std::move(step));
}

void PresetFileBtn::openSceneFile(bool wholeDevice)
{
    applyStartFolderRule();
    const QString file = wholeDevice
        ? getOpenFileName(this, tr("加载整机场景"), m_lastFolder, g_wholeDeviceFilter)
        : getOpenFileName(this, tr("加载电脑上场景文件"), m_lastFolder, g_singleSceneFilter);
    if (file.isEmpty())
        return;
    runAfterTransfer([this, file, wholeDevice] { loadSceneFile(file, wholeDevice); });
}

// Both loads. The reader's message boxes run a nested loop in which the link
// can drop, so the linked state is taken once before the read: the bulk flag
// raised for it is always ended, by the file flag while the link still
// stands, otherwise at once.
bool PresetFileBtn::loadSceneFile(const QString &file, bool wholeDevice)
{
    const bool linked = g_linkActive != 0;
    if (linked) {
        g_requestBulkPending = 1;
        if (wholeDevice && mainWindow())
            mainWindow()->holdStatusUpdates(kCompleteLoadHoldMs);
    }
    // The codec stores all or nothing, in one step at its end.
    const bool loaded = m_codec.loadFile(file, !wholeDevice);
    {
        const bool stillLinked = linked && g_linkActive != 0;
        if (linked && (!loaded || !stillLinked))
            g_requestBulkPending = 0;
        if (!loaded)
            return false;
        if (stillLinked) {
            if (wholeDevice)
                g_requestPresetFileComplete = 1;
            else
                g_requestPresetFileSingle = 1;
        }
        clearEditHistoriesForNewImage();
    }
    DataErrorWarning::newImage();
    afterSceneFileLoaded(file, wholeDevice);
    g_linkModeShown = 0;
    if (g_outputEqPage)
        g_outputEqPage->unlinkAllChannels(true);
    if (mainWindow())
        mainWindow()->refreshAllPages(false);
    return true;
}

void PresetFileBtn::OnOpenSiglePreset()
{
    openSceneFile(false);
}

void PresetFileBtn::OnOpenAllPreset()
{
    openSceneFile(true);
}

void PresetFileBtn::OnSaveSiglePreset()
{
    applyStartFolderRule();
    const QString file = getSaveFileName(this, tr("另存为电脑上场景文件"), m_lastFolder, g_singleSceneFilter,
                                         suffixOf(g_singleSceneExtension));
    if (file.isEmpty())
        return;
    storeLastFolder(file);
    runAfterTransfer([this, file] { saveSingleScene(file); });
}

void PresetFileBtn::saveSingleScene(const QString &file)
{
    bool saved = m_codec.saveFile(file, true);
    if (saved) {
        afterSceneFileLoaded(file, false);
        showMsgBox(tr("保存场景成功"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    } else {
        showMsgBox(tr("另存为电脑上场景保存错误"), MsgBoxKind::Error, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    }
}

void PresetFileBtn::OnSaveAllPreset()
{
    if (!g_linkActive) {
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, 0);
        return;
    }
    applyStartFolderRule();
    const QString file = getSaveFileName(this, tr("保存整机场景"), m_lastFolder, g_wholeDeviceFilter,
                                         suffixOf(g_wholeDeviceExtension));
    if (file.isEmpty())
        return;
    bool linked;
    {
        // The dialog runs a nested loop in which the link can drop: a read
        // asked of a gone device would be served by the next one.
        linked = g_linkActive != 0;
        if (linked) {
            m_pendingPath = file;
            g_requestReadAllGroups = 1;
        }
    }
    if (!linked) {
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, 0);
        return;
    }
    storeLastFolder(file);
}

void PresetFileBtn::dropPendingSave()
{
    m_pendingPath.clear();
}

void PresetFileBtn::SaveAllPresetFile()
{
    // One read-back writes one file: a later read (of another request) writes none.
    const QString path = m_pendingPath;
    m_pendingPath.clear();
    if (path.isEmpty())
        return;
    bool saved = m_codec.saveFile(path, false);
    if (saved) {
        afterSceneFileLoaded(path, true);
        showMsgBox(tr("保存整机场景成功"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    } else {
        showMsgBox(tr("保存整机场景错误"), MsgBoxKind::Error, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    }
}

void PresetFileBtn::afterSceneFileLoaded(const QString &path, bool wholeDevice)
{
    QStringList lacking;
    if (!g_linkActive)
        return;
    // No device slot is current any more; nothing is sent for this byte.
    g_systemBlocks[0][SystemByte::CurrentPreset] = 0;
    g_shadowSystemBlocks[0][SystemByte::CurrentPreset] = 0;
    lacking = storePresetNameFromFileName(path, wholeDevice);
    emit updateEffName();
    g_requestNameSend = 1;
    // The unit keeps the name it had, and the user learns why.
    if (!lacking.isEmpty())
        showMsgBox(unstorableFileNameNotice(lacking), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, 0);
}

void PresetFileBtn::On_Open_ConfigPrint_Dlg()
{
    emit openCFP_Dlg();
}

void PresetFileBtn::OnLoadMCUPreset()
{
    emit sig_ShowPG(1);
}

void PresetFileBtn::OnSaveMCUPreset()
{
    emit sig_ShowPG(2);
}

void PresetFileBtn::OnDelMCUPreset()
{
    emit sig_ShowPG(3);
}
