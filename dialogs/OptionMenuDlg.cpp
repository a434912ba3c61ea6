/*
 * Runs the options panel: it loads and saves scene files through the codec, opens the other
 * dialogs and asks for device work by raising global request flags. A load marks a bulk transfer
 * as pending, decodes the file, requests the send, takes the preset name from the file name and
 * then tells the controls to update. Saving the whole device takes two steps: the click keeps the
 * path and requests a read-back, and SaveAllPresetFile() writes the file later. Transfer requests
 * are raised only while linked.
 */
#include "dialogs/OptionMenuDlg.h"
#include "ui_OptionMenuDlg.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/DefaultSourceDlg.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/ResetDialog.h"
#include "dialogs/UpgradeDlg.h"
#include "presets/PresetFileNaming.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumLabel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kLanguageLeaveMs = 500;
// Milliseconds, like the other delays here: the reconnect is tried 21 s after the restart request.
constexpr int kReconnectAfterResetMs = 21000;
constexpr int kUpgradeDialogCloseMs = 1000;
constexpr int kHelpNoticeMs = 2000;
constexpr int kStatusHoldMs = 800;


} // namespace

OptionMenuDlg::OptionMenuDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::OptionMenuDlg)
{
    m_ui->setupUi(this);
    m_settingsKey = QStringLiteral("Preset_Path");
    // A stored folder that no longer exists is replaced by "/", so the file dialogs get a folder
    // that can be opened.
    const QString stored = SettingsStore(g_keyPcFile).readText(m_settingsKey);
    m_lastFolder = stored.isEmpty() || !dirExists(stored) ? QStringLiteral("/") : stored;

    // The entries are created by setupUi, so this search must come after it.
    m_entries = findChildren<NumLabel *>();
    for (NumLabel *entry : qAsConst(m_entries))
        entry->setClickable(true);
    updateLinkEntries();

    // Built once without a parent and kept hidden: retranslate() can count on it, and the
    // destructor has to delete it.
    m_resetDialog = new ResetDialog;
    m_resetDialog->hide();
    connect(m_resetDialog, &ResetDialog::resetID, this, &OptionMenuDlg::Slot_Reset_MacData);

    // Pairs each entry with its slot. All slots share one signature, so a new command that takes
    // no arguments needs just one more row.
    const struct {
        NumLabel *entry;
        void (OptionMenuDlg::*slot)();
    } clicks[] = {
        {m_ui->QBtn_READ_PG_PC, &OptionMenuDlg::SLOT_ReadPGPC_Clicked},
        {m_ui->QBtn_SAVE_PG_PC, &OptionMenuDlg::SLOT_SavePGPC_Clicked},
        {m_ui->QBtn_READ_ALL_PG_PC, &OptionMenuDlg::SLOT_ReadAllPGPC_Clicked},
        {m_ui->QBtn_SAVE_ALL_PG_PC, &OptionMenuDlg::SLOT_SaveAllPGPC_Clicked},
        {m_ui->QBtn_Setting, &OptionMenuDlg::SLOT_AdvDlg_Clicked},
        {m_ui->QBtn_ResetMac, &OptionMenuDlg::Slot_ResetMacData_Clicked},
        {m_ui->QBtn_Upgrade, &OptionMenuDlg::SLOT_Upgrade_Clicked},
        {m_ui->QBtn_Help, &OptionMenuDlg::SLOT_Help_Clicked},
        {m_ui->QBtn_About, &OptionMenuDlg::SLOT_About_Clicked},
        {m_ui->QBtn_ResetFactory, &OptionMenuDlg::SLOT_ResetFactory_Clicked},
    };
    for (const auto &click : clicks)
        connect(click.entry, &NumLabel::clicked, this, click.slot);
    for (NumLabel *entry : qAsConst(m_entries)) {
        if (entry == m_ui->QBtn_Language)
            continue;
        connect(entry, &NumLabel::mouseEntered, this, &OptionMenuDlg::Hide_LanguageDlg);
    }
    connect(m_ui->QBtn_Language, &NumLabel::mouseEntered, this, &OptionMenuDlg::SLOT_Language_Changed);
    connect(m_ui->QBtn_Language, &NumLabel::mouseLeaved, this, [this] {
        QTimer::singleShot(kLanguageLeaveMs, this, [] {});
    });

    const struct {
        const char *key;
        void (OptionMenuDlg::*slot)();
    } keys[] = {
        {"Ctrl+O", &OptionMenuDlg::SLOT_ReadPGPC_Clicked}, {"Ctrl+S", &OptionMenuDlg::SLOT_SavePGPC_Clicked},
        {"Ctrl+F", &OptionMenuDlg::SLOT_Help_Clicked},     {"Ctrl+A", &OptionMenuDlg::SLOT_About_Clicked},
        {"Esc", &OptionMenuDlg::SLOT_ESC_Clicked},
    };
    // The shortcuts belong to the panel and, with Qt's default context, fire only while its window
    // is active.
    for (const auto &key : keys) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key.key)), this);
        connect(shortcut, &QShortcut::activated, this, key.slot);
    }
}

OptionMenuDlg::~OptionMenuDlg()
{
    // No Qt parent owns this dialog, so it would leak without the delete.
    delete m_resetDialog;
    delete m_ui;
}

void OptionMenuDlg::retranslate()
{
    m_ui->retranslateUi(this);
    m_resetDialog->retranslate();
}

// The link state is read only when this is called, so it has to run again after every link change.
// The single-scene commands stay enabled, since they also work on a file without a device.
void OptionMenuDlg::updateLinkEntries()
{
    const bool linked = g_linkActive != 0;
    m_ui->QBtn_READ_ALL_PG_PC->setEnabled(linked);
    m_ui->QBtn_SAVE_ALL_PG_PC->setEnabled(linked);
}

void OptionMenuDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#242424")));
    // The body starts 7 pixels down and leaves that strip to the arrow, which covers x 16 to 27
    // and y 0 to 6.
    painter.drawRoundedRect(QRect(0, 7, width(), height() - 7), 5, 5);
    painter.drawPixmap(QRect(16, 0, 12, 7), scalePixmap(g_themePublicDir + QStringLiteral("option_arrow")));
}

// Checked again at each use, because the folder may have vanished since it was remembered.
QString OptionMenuDlg::startFolder() const
{
    return m_lastFolder.isEmpty() || !dirExists(m_lastFolder) ? QStringLiteral("/") : m_lastFolder;
}

// Written to the settings at once, so the folder outlasts the session. Both save commands call
// this; the load commands start from the folder but do not change it.
void OptionMenuDlg::rememberFolder(const QString &file)
{
    m_lastFolder = QFileInfo(file).absolutePath();
    SettingsStore(g_keyPcFile).settings().setValue(m_settingsKey, m_lastFolder);
}

void OptionMenuDlg::afterFileOperation(const QString &path, bool wholeDevice)
{
    if (!g_linkActive)
        return;
    // The name is taken over before the signal and the send request, so both follow the change. A
    // non-empty result leads to a warning, but by then the send has already been requested.
    const QStringList lacking = storePresetNameFromFileName(path, wholeDevice);
    emit updateEffName();
    g_requestNameSend = 1;
    if (!lacking.isEmpty())
        showMsgBox(unstorableFileNameNotice(lacking), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, 0);
}

void OptionMenuDlg::SLOT_ReadPGPC_Clicked()
{
    const QString path = getOpenFileName(nullptr, tr("打开电脑上的场景文件"), startFolder(), g_singleSceneFilter);
    if (path.isEmpty())
        return;
    // Raised before the decode starts and taken back if the decode fails. After a successful load
    // it stays raised, and the request for the single scene joins it.
    if (g_linkActive)
        g_requestBulkPending = 1;
    if (!m_codec.loadFile(path, true)) {
        g_requestBulkPending = 0;
        return;
    }
    DataErrorWarning::newImage();
    if (g_linkActive)
        g_requestPresetFileSingle = 1;
    // Returns at once without a link, while the signal after it is sent either way: a scene can be
    // loaded and shown offline.
    afterFileOperation(path, false);
    emit updateControls();
}

void OptionMenuDlg::SLOT_SavePGPC_Clicked()
{
    // mid(1) drops the first character of the extension constant: ".abc" would be passed as "abc".
    const QString path = getSaveFileName(nullptr, tr("另存为电脑上的场景文件"), startFolder(), g_singleSceneFilter,
                                         g_singleSceneExtension.mid(1));
    if (path.isEmpty())
        return;
    // Done before the write, so the chosen folder is remembered even when saving fails.
    rememberFolder(path);
    if (m_codec.saveFile(path, true)) {
        afterFileOperation(path, false);
        showMsgBox(tr("保存场景成功！"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
    } else {
        showMsgBox(tr("另存为电脑上场景保存错误！"), MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
    }
}

void OptionMenuDlg::SLOT_ReadAllPGPC_Clicked()
{
    const QString path = getOpenFileName(nullptr, tr("打开电脑上整机场景"), startFolder(), g_wholeDeviceFilter);
    if (path.isEmpty())
        return;
    // Asked for before the decode, so the 800 ms of quiet start ahead of the new data.
    if (Zentor *window = mainWindow())
        window->holdStatusUpdates(kStatusHoldMs);
    // Flags raised without a link would act at the next connect.
    const bool linked = g_linkActive != 0;
    if (linked)
        g_requestBulkPending = 1;
    if (!m_codec.loadFile(path, false)) {
        g_requestBulkPending = 0;
        return;
    }
    DataErrorWarning::newImage();
    if (linked)
        g_requestPresetFileComplete = 1;
    afterFileOperation(path, true);
    emit updateControls();
}

void OptionMenuDlg::SLOT_SaveAllPGPC_Clicked()
{
    // Kept in a member because the write comes later. Cancelling leaves it empty, which also drops
    // a path chosen earlier.
    m_pendingAllPath = getSaveFileName(nullptr, tr("保存整机场景"), startFolder(), g_wholeDeviceFilter,
                                       g_wholeDeviceExtension.mid(1));
    if (m_pendingAllPath.isEmpty())
        return;
    // The file is written once the read-back ends; without a link there is
    // none, and a flag left standing would start one at the next connect.
    if (g_linkActive)
        g_requestReadAllGroups = 1;
    rememberFolder(m_pendingAllPath);
}

void OptionMenuDlg::SaveAllPresetFile()
{
    // An empty path means that no save was asked for, so the end of a read-back started for
    // another purpose writes nothing.
    if (m_pendingAllPath.isEmpty())
        return;
    if (m_codec.saveFile(m_pendingAllPath, false)) {
        afterFileOperation(m_pendingAllPath, true);
        showMsgBox(tr("保存整机场景成功！"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
    } else {
        showMsgBox(tr("保存整机场景错误！"), MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
    }
}

void OptionMenuDlg::SLOT_Language_Changed()
{
}

void OptionMenuDlg::SLOT_Upgrade_Clicked()
{
    // exec() runs its own event loop, in which the dialog may be deleted. The QPointer is null
    // then, and deleteLater() is skipped.
    QPointer<UpgradeDlg> dialog = new UpgradeDlg;
    m_upgradeDialog = dialog;
    dialog->exec();
    if (dialog)
        dialog->deleteLater();
    m_upgradeDialog = nullptr;
}

void OptionMenuDlg::SLOT_Show_UpgradeProcess()
{
    // The progress view opens at once and the dialog goes a second later. The member is tested
    // when the timer fires, because the user may have closed the dialog by then.
    QTimer::singleShot(kUpgradeDialogCloseMs, this, [this] {
        if (m_upgradeDialog)
            m_upgradeDialog->close();
    });
    if (Zentor *window = mainWindow())
        window->openUpgradeProgress();
}

void OptionMenuDlg::SLOT_Help_Clicked()
{
    const QString file = QDir::currentPath() + QStringLiteral("/CH_Help.chm");
    // A missing file and a failed open give the same notice. The file is looked for in the working
    // directory, which need not be the program's own folder.
    if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        showMsgBox(tr("没有发现帮助文件!"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kHelpNoticeMs);
}

void OptionMenuDlg::SLOT_About_Clicked()
{
    AboutDlg dialog;
    dialog.exec();
}

void OptionMenuDlg::SLOT_DefaultSource_Clicked()
{
    DefaultSourceDlg dialog;
    dialog.exec();
}

void OptionMenuDlg::SLOT_ResetFactory_Clicked()
{
    if (!showMsgBox(tr("是否恢复出厂设置？"), MsgBoxKind::Warning, MsgBoxButtonMode::YesNo, 0))
        return;
    // Tested after the question, so a link lost while the question stood open is noticed before
    // the restart is requested.
    if (!g_linkActive) {
        showMsgBox(tr("未找到设备！"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    g_requestRestart = 1;
    // The timer is bound to the panel, so no reconnect is tried if the panel is destroyed first.
    // The main window is looked up only when the time has come.
    QTimer::singleShot(kReconnectAfterResetMs, this, [] {
        if (Zentor *window = mainWindow())
            window->tryConnect(true);
    });
}

void OptionMenuDlg::SLOT_Mixer_Clicked()
{
}

void OptionMenuDlg::SLOT_ESC_Clicked()
{
    emit closeDlg();
}

void OptionMenuDlg::SLOT_CheckUpdate_Clicked()
{
}

void OptionMenuDlg::SLOT_AdvDlg_Clicked()
{
    emit sig_advDlg();
}

void OptionMenuDlg::Hide_LanguageDlg()
{
}

void OptionMenuDlg::Slot_ResetMacData_Clicked()
{
    // Shown without exec(), so this returns at once; the chosen ids arrive later through resetID.
    m_resetDialog->activateWindow();
    m_resetDialog->show();
}

void OptionMenuDlg::Slot_Reset_MacData(const QByteArray &ids)
{
    if (Zentor *window = mainWindow())
        window->resetParameters(ids);
}
