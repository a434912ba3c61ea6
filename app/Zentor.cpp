#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/FrameGeometry.h"
#include "app/HoverIcon.h"
#include "app/LauncherLink.h"
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/SwichGuiForm.h"
#include "app/ThemeManager.h"
#include "channels/CH_Map_Button.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DataCommunication.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/HidHotplugMonitor.h"
#include "device/LauncherArguments.h"
#include "device/LinkDataLock.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "dialogs/SourcePresetDialog.h"
#include "dialogs/UpgradeProcessDlg.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "pages/DelayForm.h"
#include "pages/DelayOFFDlg.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixerForm.h"
#include "presets/PresetFileBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/SpinNavigation.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QKeyEvent>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {

constexpr int kAutoConnectDelayMs = 1500;

const QString kGeometryKey = QStringLiteral("geometry");
const QString kLastScreenKey = QStringLiteral("lastScreenIndex");

Qt::Edges qtEdges(int edge)
{
    switch (edge) {
    case ResizeEdge::Top:
        return Qt::TopEdge;
    case ResizeEdge::Bottom:
        return Qt::BottomEdge;
    case ResizeEdge::Left:
        return Qt::LeftEdge;
    case ResizeEdge::Right:
        return Qt::RightEdge;
    case ResizeEdge::Corner:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return Qt::Edges();
    }
}
void setPageButton(myPushButton *button, const QString &normal, const QString &hover, const QString &selected,
                   const QColor &normalText)
{
    button->setPixmaps(g_themeButtonDir + normal, g_themeButtonDir + hover, g_themeButtonDir + selected);
    button->setTextColors(normalText, QColor("#fff"), QColor("#FFF"), QColor("#FFF"));
}

} // namespace

Zentor::Zentor(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Zentor)
{
    m_ui->setupUi(this);
    m_quit.saveWindowState = [this] { saveWindowState(); };
    m_quit.dropDeviceClaim = [this] { dropDeviceClaim(); };
    m_quit.stopWorker = [this] { shutdownLink(); };
    m_quit.tellLauncher = [this](int command) { Parent_Window_Communication(command); };
    initWindow();
    assignDefaultChannelTypes();
    refreshAllPages(false);
    refreshCascadeDisplay();
    m_normalGeometry = geometry();
    setTargetScreen();
}

Zentor::~Zentor()
{
    saveWindowState();
    shutdownLink();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    delete m_advancedDialog;
    delete m_loadingVeil;
    delete m_ui;
}

void Zentor::initWindow()
{
    m_hidTool.forgetDevicePath();
    loadStoredSettings();
    buildSpeakerPositionNames();
    connect(SetLanguage::instance(), &SetLanguage::LanguageChaned, this, &Zentor::onLanguageChanged);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setWindowTitle(g_productName);
    setMouseTracking(true);

    g_mainWindow = this;
    m_hidTool.registerDeviceNotification();
    if (HidHotplugMonitor *monitor = m_hidTool.deviceNotifier()) {
        connect(monitor, &HidHotplugMonitor::deviceArrived, this, &Zentor::onDeviceArrived);
        connect(monitor, &HidHotplugMonitor::deviceRemoved, this, &Zentor::onDeviceRemoved);
    }

    m_ui->label_cureff->hide();
    m_ui->QLabel_CurEffName->hide();
    m_ui->QBtn_adv_gui->hide();

    g_clipIcons.clear();
    for (const char *name : {"Clicp_ok", "Clicp_little", "Clicp_heave"})
        g_clipIcons.append(scalePixmap(g_themeOutputDir + QLatin1String(name)));

    m_ui->QB_Option_Menu->updateLanguageActions();
    m_ui->QB_Option_Menu->updateThemeActions();
    connect(m_ui->QB_Option_Menu, &OptionsMenuBtn::themeChanged, this, &Zentor::ThemeChangedUI);
    connect(m_ui->QB_Option_Menu, &OptionsMenuBtn::opensourcepresetDlg, this, &Zentor::Slot_OpenSourcePresetDlg);
    connect(this, &Zentor::sig_Upgrade, m_ui->QB_Option_Menu, &OptionsMenuBtn::On_Open_Upgrade_Dlg,
            Qt::QueuedConnection);

    setupTopBar();
    m_ui->QB_File_Menu->setDevicePresetActionsEnabled(false);
    setupTabButtons();
    m_ui->mainTabWidget->tabBar()->hide();
    createPages();

    m_advancedDialog = new AdvDlg;
    m_advancedDialog->hide();

    m_lockLabel = new QLabel(this);
    m_lockLabel->setObjectName(QStringLiteral("LabelEncryDlg"));
    m_lockLabel->setText(tr("数据已加密"));
    m_lockLabel->setAlignment(Qt::AlignCenter);
    m_lockLabel->raise();
    m_lockLabel->hide();

    m_loadingVeil = new LoadDisplayDlg(this);
    m_loadingVeil->hide();
    m_themeSwitchOverlay = new SwichGuiForm(this);
    m_themeSwitchOverlay->hide();

    m_ui->QBtn_MAC1->setTexts(tr("主机"));
    m_ui->QBtn_MAC2->setTexts(tr("从机"));
    updateMasterSlaveButtons();

    m_cascadeVersionTimer = new QTimer(this);
    connect(m_cascadeVersionTimer, &QTimer::timeout, this, [this] { cascadeVersionStep(); });
    m_relinkTimer = new QTimer(this);
    m_relinkTimer->setObjectName(QStringLiteral("m_relinkTimer"));
    connect(m_relinkTimer, &QTimer::timeout, this, &Zentor::Slot_RelinkUSB_Func);

    scaleChildGeometry();
}

void Zentor::loadStoredSettings()
{
    const SettingsStore file(g_keyPcFile);
    g_firmwareFilePath = file.readText(g_keyHexName);
    g_firmwareFolder = file.readText(g_keyHexPath);
    if (g_firmwareFolder.isEmpty())
        g_firmwareFolder = QDir::currentPath();

    const QString stored = SettingsStore(g_keySetLink).readText(g_keySetOutputLink);
    if (!stored.isEmpty())
        g_defaultOutputLinkText = stored;
    for (const QChar c : qAsConst(g_defaultOutputLinkText)) {
        // A character that is no digit reads as 0.
        const int kind = c.isDigit() ? c.digitValue() : 0;
        if (kind >= 0 && kind <= 5)
            g_linkKindEnabled[kind] = 1;
    }
}

void Zentor::setupTopBar()
{
    myPushButton *link = m_ui->QBtn_LinkUSB;
    link->setPixmaps(g_themeButtonDir + QStringLiteral("LinkUSB_Normal"), g_themeButtonDir + QStringLiteral("LinkUSB_Focus"),
                     g_themeButtonDir + QStringLiteral("LinkUSB_Sel"), g_themeButtonDir + QStringLiteral("LinkUSB_SelFocus"));
    link->setTexts(tr("未连接"), tr("已连接"));
    link->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"));
    link->setFontPixelSize(20);
    // The status dot sits in the image's left 20 px: the caption keeps clear of it.
    link->setTextLeftMargin(22);
    link->setTextRightMargin(26);

    m_ui->Layout_widget_tab_btns->setSpacing(g_themeIndex == 0 ? 2 : 0);
    m_ui->label_model_name->setText(g_productName);

    m_ui->QLOGO->setPixmap(scalePixmap(g_themePublicDir + QStringLiteral("logo")));
    m_ui->btnMenu_Max->setPixmaps(g_themePublicDir + QStringLiteral("Main/Main_max_Normal"),
                                  g_themePublicDir + QStringLiteral("Main/Main_max_Focus"),
                                  g_themePublicDir + QStringLiteral("Main/Main_max_Sel_Normal"),
                                  g_themePublicDir + QStringLiteral("Main/Main_max_Sel_Focus"));

    myPushButton *joint = m_ui->QBtn_RL_Link;
    joint->setPixmaps(g_themeButtonDir + QStringLiteral("TopBtn_Normal"), g_themeButtonDir + QStringLiteral("TopBtn_Focus"),
                      g_themeButtonDir + QStringLiteral("TopBtn_Sel"));
    joint->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"));
    joint->setTexts(tr("联调"), tr("取消联调"));

    myPushButton *lock = m_ui->QBtn_Encry;
    lock->setPixmaps(g_themeButtonDir + QStringLiteral("Encry_Normal"), g_themeButtonDir + QStringLiteral("Encry_Focus"),
                     g_themeButtonDir + QStringLiteral("Encry_Sel"));
    lock->setTexts(tr("加密"), tr("解密"));
    lock->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"), QColor("#fff"));
}

void Zentor::setupTabButtons()
{
    m_tabButtons = {m_ui->QBtn_eq_gui, m_ui->QBtn_inputeq, m_ui->QBtn_delay_gui,
                    m_ui->QBtn_mixer_gui, m_ui->QBtn_adv_gui, m_ui->QBtn_setting};
    for (myPushButton *button : qAsConst(m_tabButtons)) {
        button->setTextTopOffset(-1);
        connect(button, &QPushButton::clicked, this, &Zentor::Slot_MainGui_switch);
    }
    applyThemeIcons();

    const struct {
        myPushButton *button;
        const char *text;
        int page;
    } tabs[] = {
        {m_ui->QBtn_eq_gui, QT_TR_NOOP("主页"), 0},    {m_ui->QBtn_inputeq, QT_TR_NOOP("输入"), 2},
        {m_ui->QBtn_delay_gui, QT_TR_NOOP("延时"), 3}, {m_ui->QBtn_mixer_gui, QT_TR_NOOP("混音"), 1},
        {m_ui->QBtn_adv_gui, QT_TR_NOOP("高级"), 4},   {m_ui->QBtn_setting, QT_TR_NOOP("全局"), 5},
    };
    for (const auto &tab : tabs) {
        tab.button->setFontPixelSize(20);
        tab.button->m_value = tab.page;
        tab.button->setTexts(tr(tab.text));
    }
    m_ui->QBtn_eq_gui->setSelected(true);
}

void Zentor::createPages()
{
    QTabWidget *stack = m_ui->mainTabWidget;
    // Each page is built inside the tab widget's page stack: a page built on
    // its own would be styled once as a window and again, widget by widget,
    // when the tab widget takes it in.
    QWidget *pageArea = stack->findChild<QStackedWidget *>();
    m_outputEqPage = new EQForm(pageArea);
    stack->insertTab(0, m_outputEqPage, QStringLiteral("1"));
    stack->setCurrentIndex(0);
    m_mixerPage = new MixerForm(pageArea);
    stack->insertTab(1, m_mixerPage, QStringLiteral("2"));
    m_inputEqPage = new InputEQForm(pageArea);
    stack->insertTab(2, m_inputEqPage, QStringLiteral("3"));
    m_delayPage = new DelayForm(pageArea);
    stack->insertTab(3, m_delayPage, QStringLiteral("4"));
    m_wholeUnitEqPage = new EQGlobalForm(pageArea);
    stack->insertTab(5, m_wholeUnitEqPage, QStringLiteral("6"));
}

void Zentor::scaleChildGeometry()
{
    const float s = g_uiScale;
    for (QWidget *child : findChildren<QWidget *>()) {
        const QRect r = child->geometry();
        child->resize(int(r.width() * s), int(r.height() * s));
        child->move(int(r.x() * s), int(r.y() * s));
    }
    const QSize topButton(int(98 * s), int(36 * s));
    for (QWidget *w : {static_cast<QWidget *>(m_ui->QB_File_Menu), static_cast<QWidget *>(m_ui->QB_Reset_map),
                       static_cast<QWidget *>(m_ui->QB_Option_Menu)})
        w->setFixedSize(topButton);
    const QSize frameButton(int(22 * s), int(20 * s));
    m_ui->btnMenu_Min->setFixedSize(frameButton);
    m_ui->btnMenu_Close->setFixedSize(frameButton);
    m_ui->widget_topnav->setFixedHeight(int(42 * s));
    m_ui->QLabel_CurEffName->setFixedHeight(int(20 * s));
    m_ui->horizontalLayout_3->setContentsMargins(9, 3, 9, 3);
    const QSize design = designSize();
    setMinimumSize(design);
    resize(design);
}

// --- Page refreshes ------------------------------------------------------

void Zentor::refreshAllPages(bool keepLock)
{
    if (!keepLock) {
        g_deviceLocked = isDeviceLocked() ? 1 : 0;
        const quint8 *record = g_workImage.outputBytes(0);
        for (int i = 0; i < 6; ++i)
            g_lockPassword[i] = char(record[OutputOffset::LockCode + i]);
        updateLockOverlay();
    }
    clearSolo(); // gives back the mutes a solo took; the pages re-read below
    m_outputEqPage->reloadFromRecord(keepLock);
    m_inputEqPage->reloadFromRecord();
    m_mixerPage->InitMixData();
    m_delayPage->refreshFromImage();
    m_wholeUnitEqPage->reloadFromRecord(false);
    m_ui->widget_inputsource->refreshFromData();
    m_ui->widget_PG->refreshSlotButtons();
    m_advancedDialog->refreshFromData();
    if (m_sourcePresetDialog) {
        m_sourcePresetDialog->deleteLater();
        m_sourcePresetDialog = nullptr;
    }
}

void Zentor::resetParameters(const QByteArray &ids)
{
    if (resetParameterGroups(ids))
        m_mixerPage->InitMixData();
    m_outputEqPage->reloadFromRecord(false);
    m_inputEqPage->reloadFromRecord();
    m_wholeUnitEqPage->reloadFromRecord(false);
    m_delayPage->refreshFromImage();
}

void Zentor::refreshCascadeDisplay()
{
    if (g_cascadePresent) {
        const QSize icon(int(24 * g_uiScale), int(24 * g_uiScale));
        m_ui->label_bridge_ico->setFixedSize(icon);
        m_ui->label_bridge_ico->show();
        if (m_bridgeMovie) {
            m_bridgeMovie->setScaledSize(icon);
            m_bridgeMovie->start();
        }
        m_ui->widget_MACLink->show();
    } else {
        m_ui->label_bridge_ico->hide();
        if (m_bridgeMovie)
            m_bridgeMovie->stop();
        m_ui->widget_MACLink->hide();
        if (g_currentOutputChannel > 9)
            m_outputEqPage->setCurrentChannel(0);
        g_showMasterUnit = 1;
        m_ui->QBtn_MAC1->setSelected(true);
        m_ui->QBtn_MAC2->setSelected(false);
    }
    setBridgePairStartsForModel(g_secondUnitModel);
    buildSpeakerPositionNames();
    refreshRoutingPages(-1);
    updateFocusList();
}

void Zentor::refreshRoutingPages(int kind)
{
    if (kind != 2)
        m_inputEqPage->updateChannelButtons();
    if (kind != 0)
        m_outputEqPage->updateChannelButtons();
    m_mixerPage->updateChannelLayout();
    m_delayPage->updateChannelLayout();
    m_wholeUnitEqPage->updateChannelList();
}

void Zentor::refreshCurrentPage()
{
    switch (m_currentPage) {
    case 0:
        m_outputEqPage->volumePanel()->updateMainVolume();
        break;
    case 2:
        m_inputEqPage->refreshMainGain();
        break;
    case 5:
        m_wholeUnitEqPage->refreshMainGain();
        break;
    default:
        break;
    }
}

void Zentor::refreshCurrentEqPage(bool outputSide)
{
    if (outputSide) {
        if (m_currentPage == 0)
            m_outputEqPage->refreshBands();
        else if (m_currentPage == 5)
            m_wholeUnitEqPage->refreshBands();
    } else if (m_currentPage == 2) {
        m_inputEqPage->refreshBands();
    }
}

void Zentor::updateFocusList()
{
    m_focusList.clear();
    if (g_deviceLocked)
        return;
    switch (m_currentPage) {
    case 0:
        m_focusList = m_outputEqPage->collectEditableSpins();
        break;
    case 1:
        m_focusList = m_mixerPage->spinBoxes();
        break;
    case 2:
        m_focusList = m_inputEqPage->collectEditableSpins();
        break;
    case 3:
        m_focusList = m_delayPage->spinBoxes();
        break;
    case 5:
        m_focusList = m_wholeUnitEqPage->collectEditableSpins();
        break;
    default:
        break;
    }
}

void Zentor::updateLockOverlay()
{
    if (g_deviceLocked) {
        m_lockLabel->setGeometry(m_ui->mainTabWidget->geometry());
        m_lockLabel->raise();
        m_lockLabel->show();
    } else {
        m_lockLabel->hide();
    }
    m_ui->QBtn_Encry->setSelected(g_deviceLocked != 0);
}

void Zentor::updateMasterSlaveButtons()
{
    m_ui->QBtn_MAC1->setSelected(g_showMasterUnit != 0);
    m_ui->QBtn_MAC2->setSelected(g_showMasterUnit == 0);
}

void Zentor::setJointTuningChecked(bool checked)
{
    m_ui->QBtn_RL_Link->setSelected(checked);
}

void Zentor::holdStatusUpdates(int ms)
{
    g_statusHold = 1;
    QTimer::singleShot(ms, this, [] { g_statusHold = 0; });
}

void Zentor::startFileOperationHold()
{
    m_fileOperationHold = 1;
    QTimer::singleShot(3000, this, [this] { m_fileOperationHold = 0; });
}

void Zentor::showThemeSwitchOverlay()
{
    m_themeSwitchOverlay->update();
    m_themeSwitchOverlay->raise();
    m_themeSwitchOverlay->show();
}

namespace {
// Source names of the speaker positions by ChannelType; 36 and 37 have none.
const char *const kChannelTypeSources[kChannelTypeCount] = {
    QT_TRANSLATE_NOOP("Zentor", "空"), QT_TRANSLATE_NOOP("Zentor", "前左高频"),
    QT_TRANSLATE_NOOP("Zentor", "前左中频"), QT_TRANSLATE_NOOP("Zentor", "前左低频(3w)"),
    QT_TRANSLATE_NOOP("Zentor", "前左中高"), QT_TRANSLATE_NOOP("Zentor", "前左中低"),
    QT_TRANSLATE_NOOP("Zentor", "前左全频"), QT_TRANSLATE_NOOP("Zentor", "前右高频"),
    QT_TRANSLATE_NOOP("Zentor", "前右中频"), QT_TRANSLATE_NOOP("Zentor", "前右低频(3w)"),
    QT_TRANSLATE_NOOP("Zentor", "前右中高"), QT_TRANSLATE_NOOP("Zentor", "前右中低"),
    QT_TRANSLATE_NOOP("Zentor", "前右全频"), QT_TRANSLATE_NOOP("Zentor", "后左高频"),
    QT_TRANSLATE_NOOP("Zentor", "后左低频(3w)"), QT_TRANSLATE_NOOP("Zentor", "后左全频"),
    QT_TRANSLATE_NOOP("Zentor", "后右高频"), QT_TRANSLATE_NOOP("Zentor", "后右低频(3w)"),
    QT_TRANSLATE_NOOP("Zentor", "后右全频"), QT_TRANSLATE_NOOP("Zentor", "前中置高频"),
    QT_TRANSLATE_NOOP("Zentor", "前中置中频"), QT_TRANSLATE_NOOP("Zentor", "后中置高频"),
    QT_TRANSLATE_NOOP("Zentor", "左超低频"), QT_TRANSLATE_NOOP("Zentor", "右超低频"),
    QT_TRANSLATE_NOOP("Zentor", "超低频"), QT_TRANSLATE_NOOP("Zentor", "后左中频"),
    QT_TRANSLATE_NOOP("Zentor", "后右中频"), QT_TRANSLATE_NOOP("Zentor", "左环绕"),
    QT_TRANSLATE_NOOP("Zentor", "右环绕"), QT_TRANSLATE_NOOP("Zentor", "后中置中频"),
    QT_TRANSLATE_NOOP("Zentor", "后左中低"), QT_TRANSLATE_NOOP("Zentor", "后右中低"),
    QT_TRANSLATE_NOOP("Zentor", "前左顶置"), QT_TRANSLATE_NOOP("Zentor", "前右顶置"),
    QT_TRANSLATE_NOOP("Zentor", "后左顶置"), QT_TRANSLATE_NOOP("Zentor", "后右顶置"),
    nullptr, nullptr,
    QT_TRANSLATE_NOOP("Zentor", "左环绕高音"), QT_TRANSLATE_NOOP("Zentor", "右环绕高音"),
    QT_TRANSLATE_NOOP("Zentor", "左环绕中音"), QT_TRANSLATE_NOOP("Zentor", "右环绕中音"),
    QT_TRANSLATE_NOOP("Zentor", "前中置全频"), QT_TRANSLATE_NOOP("Zentor", "后中置全频"),
    QT_TRANSLATE_NOOP("Zentor", "前左低频(2w)"), QT_TRANSLATE_NOOP("Zentor", "前右低频(2w)"),
    QT_TRANSLATE_NOOP("Zentor", "后左低频(2w)"), QT_TRANSLATE_NOOP("Zentor", "后右低频(2w)"),
};
// Inputs 12..17 of a unit; 0..11 are numbered high-level inputs.
const char *const kFixedInputSources[6] = {
    QT_TRANSLATE_NOOP("Zentor", "光纤左"), QT_TRANSLATE_NOOP("Zentor", "光纤右"),
    QT_TRANSLATE_NOOP("Zentor", "蓝牙/USBDAC左"), QT_TRANSLATE_NOOP("Zentor", "蓝牙/USBDAC右"),
    QT_TRANSLATE_NOOP("Zentor", "低电平左"), QT_TRANSLATE_NOOP("Zentor", "低电平右"),
};
} // namespace

void Zentor::buildSpeakerPositionNames()
{
    for (int code = 0; code < kChannelTypeCount; ++code)
        if (kChannelTypeSources[code])
            g_channelTypeNames[code] = tr(kChannelTypeSources[code]);
    for (int i = 0; i < kUnitInputs; ++i)
        g_inputChannelNames[i] = i >= 12 ? tr(kFixedInputSources[i - 12]) : tr("高电平") + QString::number(i + 1);
}

// --- Tabs and buttons ----------------------------------------------------

void Zentor::Slot_MainGui_switch()
{
    auto *sender = qobject_cast<myPushButton *>(QObject::sender());
    if (!sender)
        return;
    g_selectedEqBand = 0;
    const int page = sender->m_value.toInt();
    for (myPushButton *button : qAsConst(m_tabButtons)) {
        button->setSelected(button->objectName() == sender->objectName(), true);
        if (button->m_value.toInt() != page) {
            button->setSelected(false, true);
            continue;
        }
        m_currentPage = page;
        m_ui->mainTabWidget->setCurrentIndex(page);
        button->setSelected(true, true);
        showPage(page);
    }
    if (m_currentPage != 3)
        m_delayPage->clearDelayLinks();
    if (m_currentPage != 0)
        m_outputEqPage->unlinkAllChannels(false);
    updateFocusList();
    updateLockOverlay();
}

void Zentor::showPage(int page)
{
    switch (page) {
    case 0:
        m_outputEqPage->reloadFromRecord(false);
        m_outputEqPage->retargetCurve();
        m_outputEqPage->updateLayout();
        m_outputEqPage->clearBandSelection();
        break;
    case 1:
        m_mixerPage->InitMixData();
        m_mixerPage->layoutControls();
        QTimer::singleShot(200, m_mixerPage, &MixerForm::layoutControls);
        break;
    case 2:
        m_inputEqPage->retargetCurve();
        m_inputEqPage->reloadFromRecord();
        m_inputEqPage->clearBandSelection();
        if (!m_inputPageShownOnce) {
            m_inputPageShownOnce = true;
            QTimer::singleShot(600, m_inputEqPage, &InputEQForm::retargetCurve);
        }
        break;
    case 3:
        m_delayPage->refreshFromImage();
        m_delayPage->placeBridgeButtons();
        break;
    case 5:
        m_wholeUnitEqPage->retargetCurve();
        m_wholeUnitEqPage->reloadFromRecord(false);
        m_wholeUnitEqPage->clearBandSelection();
        break;
    default:
        break;
    }
}

void Zentor::on_QBtn_MAC1_clicked()
{
    g_showMasterUnit = 1;
    m_ui->QBtn_MAC1->setSelected(true);
    m_ui->QBtn_MAC2->setSelected(false);
    refreshCascadeDisplay();
}

void Zentor::on_QBtn_MAC2_clicked()
{
    g_showMasterUnit = 0;
    m_ui->QBtn_MAC1->setSelected(false);
    m_ui->QBtn_MAC2->setSelected(true);
    refreshCascadeDisplay();
}

void Zentor::on_QBtn_Encry_clicked()
{
    m_lockDialog = new EncryPwd_Dlg;
    if (m_lockDialog->exec() == QDialog::Accepted)
        refreshAllPages(false);
    delete m_lockDialog;
    m_lockDialog = nullptr;
    updateFocusList();
}

void Zentor::on_QBtn_RL_Link_clicked()
{
    if (g_deviceLocked) {
        showMsgBox(tr("数据已加密"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
        return;
    }
    if (m_ui->QBtn_RL_Link->isSelected()) {
        m_outputEqPage->unlinkAllChannels(true);
        return;
    }
    if (!hasLeftRightPair()) {
        showMsgBox(tr("没有左右通道可以联调!"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    if (m_outputEqPage->buildLinkGroups(0))
        refreshAllPages(false);
    m_outputEqPage->selectLinkedChannels();
    m_outputEqPage->setLinkMode(true);
    m_ui->QBtn_RL_Link->setSelected(true);
}

void Zentor::on_QB_Reset_map_clicked()
{
    if (g_deviceLocked) {
        showMsgBox(tr("数据已加密"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
        return;
    }
    m_outputEqPage->resetOutputMap();
}

void Zentor::SLOT_Show_AdvDlg()
{
    m_advancedDialog->activateWindow();
    m_advancedDialog->show();
}

void Zentor::Slot_OpenSourcePresetDlg()
{
    QPointer<SourcePresetDialog> dialog = new SourcePresetDialog;
    m_sourcePresetDialog = dialog;
    dialog->exec();
    // refreshAllPages may have disposed of it meanwhile.
    if (dialog && m_sourcePresetDialog == dialog)
        delete dialog;
    m_sourcePresetDialog = nullptr;
}

void Zentor::Slot_Show_LimT_Dlg()
{
}

void Zentor::on_btnMenu_Min_clicked()
{
    showMinimized();
}

void Zentor::on_btnMenu_Close_clicked()
{
    if (m_fade || m_closing || upgradeWriting())
        return;
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(1000);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] { SLOT_CloseWindows(); });
    m_fade->start();
}

void Zentor::SLOT_CloseWindows(int command)
{
    if (m_closing)
        return;
    if (upgradeWriting()) {
        // A quit signal must not cut the transfer: a cut one can leave the unit unusable.
        m_heldQuitCommand = command;
        return;
    }
    m_closing = true;
    m_quit.quit(command);
}

void Zentor::Parent_Window_Communication(int command)
{
    LauncherLink::sendCommand(command);
}

// --- Theme and language --------------------------------------------------

void Zentor::applyThemeIcons()
{
    const QColor text(g_themeIndex == 0 ? "#fff" : "#000");
    // The logo is drawn for each theme's top bar: a switch must reload it.
    m_ui->QLOGO->setPixmap(scalePixmap(g_themePublicDir + QStringLiteral("logo")));
    setPageButton(m_ui->QBtn_eq_gui, QStringLiteral("EQ_Btn_Normal"), QStringLiteral("EQ_Btn_Focus"),
                  QStringLiteral("EQ_Btn_Sel"), text);
    for (myPushButton *button : {m_ui->QBtn_delay_gui, m_ui->QBtn_inputeq, m_ui->QBtn_mixer_gui, m_ui->QBtn_adv_gui})
        setPageButton(button, QStringLiteral("Setting_Normal"), QStringLiteral("Setting_Focus"),
                      QStringLiteral("Setting_Sel"), text);
    setPageButton(m_ui->QBtn_setting, QStringLiteral("Global_Normal"), QStringLiteral("Global_Focus"),
                  QStringLiteral("Global_Sel"), text);
    for (myPushButton *button : {m_ui->QBtn_MAC1, m_ui->QBtn_MAC2})
        setPageButton(button, QStringLiteral("cas_normal"), QStringLiteral("cas_focus"), QStringLiteral("cas_sel"), text);
    // The frameless window's only way to minimise or close: never an empty button.
    HoverIcon::apply(m_ui->btnMenu_Min, g_themePublicDir + QStringLiteral("Main/Main_min_Normal"),
                     g_themePublicDir + QStringLiteral("Main/Main_min_Focus"));
    HoverIcon::apply(m_ui->btnMenu_Close, g_themePublicDir + QStringLiteral("Main/Main_close_Normal"),
                     g_themePublicDir + QStringLiteral("Main/Main_close_Focus"));

    delete m_bridgeMovie;
    m_bridgeMovie = new QMovie(g_themeDir + QStringLiteral("Face/bridging.gif"), QByteArray(), this);
    m_ui->label_bridge_ico->setMovie(m_bridgeMovie);
    m_ui->label_bridge_ico->setScaledContents(true);
    if (g_cascadePresent)
        m_bridgeMovie->start();
}

void Zentor::ThemeChangedUI()
{
    applyThemeIcons();
    m_ui->Layout_widget_tab_btns->setSpacing(g_themeIndex == 0 ? 2 : 0);
    m_ui->widget_inputsource->applyThemeIcons();
    m_outputEqPage->applyTheme();
    m_mixerPage->applyTheme();
    m_delayPage->applyTheme();
    m_wholeUnitEqPage->applyTheme();
    m_loadingVeil->reloadThemeImages();
    m_inputEqPage->applyTheme();
    update();
    m_themeSwitchOverlay->hide();
}

void Zentor::onLanguageChanged()
{
    buildSpeakerPositionNames();
    m_lockLabel->setText(tr("数据已加密"));
    m_ui->QBtn_Encry->setTexts(tr("加密"), tr("解密"));
    m_ui->QBtn_setting->setTexts(tr("全局"));
    m_ui->QBtn_eq_gui->setTexts(tr("主页"));
    m_ui->QBtn_inputeq->setTexts(tr("输入"));
    m_ui->QBtn_delay_gui->setTexts(tr("延时"));
    m_ui->QBtn_mixer_gui->setTexts(tr("混音"));
    m_ui->QBtn_adv_gui->setTexts(tr("高级"));
    m_ui->QBtn_RL_Link->setTexts(tr("联调"), tr("取消联调"));
    m_ui->QBtn_LinkUSB->setTexts(tr("未连接"), tr("已连接"));
    m_ui->QBtn_MAC1->setTexts(tr("主机"));
    m_ui->QBtn_MAC2->setTexts(tr("从机"));

    m_delayPage->retranslate();
    m_outputEqPage->retranslate();
    m_mixerPage->retranslate();
    m_wholeUnitEqPage->retranslate();
    m_ui->widget_PG->retranslate();
    m_advancedDialog->retranslate();
    m_themeSwitchOverlay->retranslate();
    m_inputEqPage->retranslate();
    m_ui->widget_temperature->retranslate();
    m_ui->retranslateUi(this);

    if (g_linkActive)
        SLOT_Show_CurEffName();

    m_ui->widget_inputsource->retranslate();
    m_ui->widget_PG->retranslate();
    m_ui->QB_Option_Menu->retranslate();
    m_ui->QB_File_Menu->retranslateMenu();
    refreshCascadeDisplay();
}

// --- Application-wide key and wheel handling -------------------------------

bool Zentor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (handleKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::Wheel) {
        if (handleWheel(static_cast<QWheelEvent *>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Zentor::handleKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab && m_currentPage != 1 && !g_deviceLocked) {
        // What the user typed belongs to the output shown before the step.
        if (NumSpin *spin = focusedSpin())
            spin->commitTypedText();
        m_outputEqPage->setCurrentChannel(m_outputEqPage->nextShownChannel());
        return true;
    }
    if (navigateFocusList(event))
        return true;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (stepFocusedSlider(key == Qt::Key_Up))
            return true;
    }
    if (m_advancedDialog->isVisible() && m_advancedDialog->handleKey(event))
        return true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (g_keyNavigationEnabled && (enter || key == Qt::Key_Escape)) {
        // A box outside the lists (a dialog's) takes its typed number too.
        if (NumSpin *spin = focusedSpin(); enter && spin)
            navigateSpins({spin}, key, false);
        return true;
    }
    return false;
}

bool Zentor::navigateFocusList(QKeyEvent *event)
{
    return navigateSpins(m_focusList, event->key(), true);
}

bool Zentor::stepFocusedSpin(const QList<NumSpin *> &spins, bool up)
{
    for (NumSpin *spin : spins) {
        if (spin->hasFocus()) {
            if (up)
                spin->stepUpValue();
            else
                spin->stepDownValue();
            return true;
        }
    }
    return false;
}

bool Zentor::stepFocusedSlider(bool up)
{
    for (PixmapSlider *slider : findChildren<PixmapSlider *>()) {
        if (slider->hasFocus()) {
            if (up)
                slider->stepUp();
            else
                slider->stepDown();
            return true;
        }
    }
    return false;
}

bool Zentor::handleWheel(QWheelEvent *event)
{
    if (m_currentPage == 2 && m_inputEqPage->wheelScrollChannels(event))
        return true;
    if (m_currentPage == 0 && m_outputEqPage->wheelScrollChannels(event))
        return true;
    const bool up = event->angleDelta().y() > 0;
    if (stepFocusedSpin(m_focusList, up))
        return true;
    if (stepFocusedSlider(up))
        return true;
    if (m_advancedDialog->isVisible() && stepFocusedSpin(m_advancedDialog->spinBoxes(), up))
        return true;
    if (g_delayOffDialog && g_delayOffDialog->spinBox()->hasFocus()) {
        if (up)
            g_delayOffDialog->stepUp();
        else
            g_delayOffDialog->stepDown();
        return true;
    }
    return false;
}

// --- Painting and events -------------------------------------------------

void Zentor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    if (g_themeIndex == 0) {
        painter.fillRect(rect(), QColor("#000000"));
        return;
    }
    const int band = m_ui->widget_topnav->geometry().bottom() + int(6 * g_uiScale);
    painter.fillRect(QRect(0, 0, width(), band), QColor("#000000"));
    painter.fillRect(QRect(0, band, width(), height() - band), QColor("#8a8a8a"));
}

void Zentor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_outputEqPage->updateLayout();
    m_inputEqPage->retargetCurve();
    m_lockLabel->setGeometry(m_ui->mainTabWidget->geometry());
    m_mixerPage->layoutControls();
    m_delayPage->placeBridgeButtons();
    m_wholeUnitEqPage->updateLayout();
    m_themeSwitchOverlay->move(width() / 2 - m_themeSwitchOverlay->width() / 2,
                               height() / 2 - m_themeSwitchOverlay->height() / 2);
    m_loadingVeil->setOverlayGeometry(rect());

    // A resize the window did not make itself (a display setting changed,
    // say) snaps back to the design size and asks about a restart. Resizes
    // the window manager makes for an edge drag we started are our own.
    if (m_startupSettled && !m_ManualChanged && !m_edgeResizing && !m_dragging) {
        m_displayChanged = true;
        setMinimumSize(designSize());
        setOwnGeometry(QRect(pos(), designSize()));
        onDisplayChanged();
        return;
    }
    m_ManualChanged = false;
}

void Zentor::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    QDialog::showEvent(event);
    m_inputEqPage->retargetCurve();
}

void Zentor::closeEvent(QCloseEvent *event)
{
    if (upgradeWriting()) {
        event->ignore();   // a cut transfer can leave the unit unusable
        return;
    }
    // The window manager's close leaves the same way as the close button.
    SLOT_CloseWindows(LauncherCommand::Close);
    shutdownLink();
    QDialog::closeEvent(event);
}

void Zentor::done(int result)
{
    // A dialog can also end without a close event.
    shutdownLink();
    QDialog::done(result);
}

// --- Frame, screens and geometry -------------------------------------------

QSize Zentor::designSize() const
{
    return FrameGeometry::designSize(g_uiScale);
}

QRect Zentor::currentAvailableGeometry() const
{
    return m_currentScreen ? m_currentScreen->availableGeometry() : QRect(QPoint(0, 0), designSize());
}

bool Zentor::updateResizeEdge(const QPoint &globalPos)
{
    const QRect global(mapToGlobal(QPoint(0, 0)), mapToGlobal(QPoint(width() - 1, height() - 1)));
    m_resizeEdge = FrameGeometry::resizeEdgeAt(global, globalPos, g_uiScale);
    setCursor(FrameGeometry::cursorForEdge(m_resizeEdge));
    return m_resizeEdge != ResizeEdge::None;
}

void Zentor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    m_systemMoveResize = false;
    if (FrameGeometry::inTitleBand(event->pos(), width(), g_uiScale)) {
        m_dragging = true;
        m_windowPosAtPress = pos();
        m_pressGlobalPos = event->globalPos();
        m_restoreOffsetX = FrameGeometry::restoreOffsetX(minimumWidth(), m_pressGlobalPos.x(),
                                                         currentAvailableGeometry().width());
        event->accept();
        m_dragStartScreenIndex = m_screens.indexOf(m_currentScreen);
    }
    if (!m_maximised && updateResizeEdge(event->globalPos())) {
        m_edgeResizing = true;
        // Where the platform resizes windows itself, let it.
        if (windowHandle() && windowHandle()->startSystemResize(qtEdges(m_resizeEdge)))
            m_systemMoveResize = true;
    }
    QDialog::mousePressEvent(event);
}

void Zentor::mouseMoveEvent(QMouseEvent *event)
{
    if (m_systemMoveResize) {
        if (event->buttons() == Qt::NoButton)
            endSystemMoveResize();
        return;
    }
    if (!m_maximised) {
        if (m_edgeResizing && m_resizeEdge != ResizeEdge::None) {
            const QRect global(mapToGlobal(QPoint(0, 0)), mapToGlobal(QPoint(width() - 1, height() - 1)));
            const QRect next = FrameGeometry::resizedGeometry(global, m_resizeEdge, event->globalPos(), minimumSize());
            setOwnGeometry(next);
        } else if (!m_edgeResizing) {
            updateResizeEdge(event->globalPos());
        }
    }
    if (!m_dragging)
        return;

    if (event->buttons() == Qt::LeftButton && m_maximised) {
        // Pulling a maximised window restores it under the pointer.
        const QPoint at = reachablePosition(FrameGeometry::restoredDragPosition(m_pressGlobalPos, m_restoreOffsetX),
                                            event->globalPos());
        setOwnGeometry(QRect(at, minimumSize()));
        m_maximised = false;
        m_windowPosAtPress = at;
        setMaximiseButton(false);
        return;
    }
    // Where the platform moves windows itself, let it.
    if (event->buttons() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        m_systemMoveResize = true;
        return;
    }
    move(reachablePosition(m_windowPosAtPress + (event->globalPos() - m_pressGlobalPos), event->globalPos()));
}

QPoint Zentor::reachablePosition(const QPoint &topLeft, const QPoint &pointer) const
{
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = m_currentScreen;
    const QRect area = screen ? screen->availableGeometry() : QRect();
    return FrameGeometry::reachableDragPosition(QRect(topLeft, size()), area, g_uiScale);
}

void Zentor::endSystemMoveResize()
{
    // The window manager may have let the top bar leave the screen.
    if (m_dragging && !m_maximised) {
        const QPoint kept = reachablePosition(pos(), QCursor::pos());
        if (kept != pos())
            move(kept);
    }
    m_systemMoveResize = false;
    m_dragging = false;
    m_edgeResizing = false;
}

void Zentor::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_systemMoveResize)
        endSystemMoveResize();
    m_systemMoveResize = false;
    m_dragging = false;
    m_edgeResizing = false;
    if (m_resizeEdge != ResizeEdge::None) {
        releaseMouse();
        setCursor(Qt::ArrowCursor);
    }
    QDialog::mouseReleaseEvent(event);
}

void Zentor::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (FrameGeometry::inDoubleClickBand(event->pos().y(), g_uiScale))
        on_btnMenu_Max_clicked();
    QDialog::mouseDoubleClickEvent(event);
}

void Zentor::setMaximiseButton(bool maximised)
{
    m_ui->btnMenu_Max->setSelected(maximised);
    m_ui->btnMenu_Max->setToolTip(maximised ? tr("还原") : tr("最大化"));
}

void Zentor::on_btnMenu_Max_clicked()
{
    if (m_maximised) {
        setOwnGeometry(m_normalGeometry);
    } else {
        m_normalGeometry = geometry();
        setOwnGeometry(currentAvailableGeometry());
    }
    m_maximised = !m_maximised;
    setMaximiseButton(m_maximised);
}

void Zentor::setOwnGeometry(const QRect &geometry)
{
    // Only a change of size brings a resize event that clears the mark.
    if (geometry.size() != size())
        m_ManualChanged = true;
    setGeometry(geometry);
}

void Zentor::resetGeometry()
{
    const QRect design(pos(), designSize());
    if (geometry() == design)
        return;
    setOwnGeometry(design);
    activateWindow();
}

// --- Screens ---------------------------------------------------------------

void Zentor::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Zentor::onScreenMetricsChanged);
    connect(screen, &QScreen::geometryChanged, this, &Zentor::onScreenMetricsChanged);
}

void Zentor::setTargetScreen()
{
    m_ManualChanged = false;
    m_displayChanged = false;
    m_startupSettled = false;
    setMouseTracking(true);

    m_screens = QGuiApplication::screens();
    for (QScreen *screen : qAsConst(m_screens))
        watchScreen(screen);

    const int chosen = chooseScreenIndex(SettingsStore(g_keySetting).readInt(kLastScreenKey, 0), m_screens.size(),
                                         m_screens.indexOf(QGuiApplication::primaryScreen()));
    m_currentScreen = chosen >= 0 ? m_screens.at(chosen) : nullptr;

    winId(); // the native window, so it can be put on the screen
    QWindow *window = windowHandle();
    if (window && m_currentScreen) {
        window->setScreen(m_currentScreen);
        const QByteArray stored = SettingsStore(g_keySetting).settings().value(kGeometryKey).toByteArray();
        // A stored geometry that does not restore counts as none.
        if (!stored.isEmpty() && restoreGeometry(stored)) {
            QTimer::singleShot(500, this, &Zentor::settleRestoredGeometry);
        } else {
            setOwnGeometry(FrameGeometry::initialGeometry(currentAvailableGeometry(), designSize(), g_uiScale));
        }
    }
    if (window)
        connect(window, &QWindow::screenChanged, this, &Zentor::onScreenChanged, Qt::UniqueConnection);
    connect(qApp, &QGuiApplication::screenAdded, this, &Zentor::onScreenAdded);
    connect(qApp, &QGuiApplication::screenRemoved, this, &Zentor::onScreenRemoved);

    // Precise: a coarse timer of this length may fire half a second late.
    QTimer::singleShot(3000, Qt::PreciseTimer, this, [this] { m_startupSettled = true; });

    if (m_currentScreen) {
        m_screenDpi = int(m_currentScreen->logicalDotsPerInch());
        m_screenRect = m_currentScreen->availableGeometry();
        m_screenIndex = m_dragStartScreenIndex = m_screens.indexOf(m_currentScreen);
    }
    m_MSGTimer = new QTimer(this);
    connect(m_MSGTimer, &QTimer::timeout, this, &Zentor::askRestartForDisplay);
}

void Zentor::settleRestoredGeometry()
{
    setOwnGeometry(FrameGeometry::settledGeometry(geometry(), currentAvailableGeometry(), designSize()));
}

void Zentor::onScreenAdded(QScreen *screen)
{
    if (m_screens.contains(screen))
        return;
    m_screens.append(screen);
    watchScreen(screen);
}

void Zentor::onScreenRemoved(QScreen *screen)
{
    if (!m_screens.contains(screen))
        return;
    disconnect(screen, nullptr, this, nullptr);
    m_screens.removeAll(screen);
    if (m_currentScreen == screen)
        m_currentScreen = nullptr; // the system moves the window; screenChanged follows
}

void Zentor::onScreenChanged(QScreen *screen)
{
    if (!screen || screen == m_currentScreen)
        return;
    m_currentScreen = screen;
    m_screenIndex = m_screens.indexOf(screen);
    const int dpi = int(screen->logicalDotsPerInch());
    const QRect area = screen->availableGeometry();
    if (FrameGeometry::displayDiffers(m_screenDpi, m_screenRect, dpi, area)) {
        m_displayChanged = true;
        m_screenRect = area;
        m_screenDpi = dpi;
        onDisplayChanged();
    }
    // Back on the screen where the drag began: nothing to ask.
    if (m_screenIndex == m_dragStartScreenIndex)
        m_MSGTimer->stop();
}

void Zentor::onScreenMetricsChanged()
{
    auto *screen = qobject_cast<QScreen *>(sender());
    if (!screen || screen != m_currentScreen)
        return;
    const int dpi = int(screen->logicalDotsPerInch());
    const QRect area = screen->availableGeometry();
    if (dpi == m_screenDpi && area == m_screenRect)
        return;
    m_screenDpi = dpi;
    m_screenRect = area;
    QTimer::singleShot(300, this, &Zentor::resetGeometry);
    m_displayChanged = true;
    onDisplayChanged();
}

void Zentor::onDisplayChanged()
{
    if (isVisible())
        m_MSGTimer->start(1500);
}

void Zentor::askRestartForDisplay()
{
    // Not during a drag, and never a second question over an open one.
    if (m_dragging || m_restartQuestion)
        return;
    m_MSGTimer->stop();
    if (!m_displayChanged)
        return;
    m_restartQuestion = true;
    const bool restart = showMsgBox(tr("监测到分辨率改变，是否重启软件以适应当前分辨率？"), MsgBoxKind::Tip,
                                    MsgBoxButtonMode::OkCancel, 0) == 1;
    m_restartQuestion = false;
    m_displayChanged = false;
    if (restart)
        restartForDisplay();
}

void Zentor::restartForDisplay()
{
    if (m_closing)
        return;
    m_closing = true;
    // The arguments as started: Qt never saw a launcher's, so its own list lacks them.
    QStringList arguments = LauncherArguments::commandLine();
    if (arguments.isEmpty())
        arguments = QCoreApplication::arguments();
    m_quit.restart(QCoreApplication::applicationFilePath(), arguments.mid(1));
}

void Zentor::saveWindowState()
{
    SettingsStore store(g_keySetting);
    store.settings().setValue(kGeometryKey, saveGeometry());
    store.settings().setValue(kLastScreenKey, m_screenIndex);
    store.settings().sync();
    qDebug() << "[reg screen]" << m_screenIndex;
}

void Zentor::dropDeviceClaim()
{
    // Only our own claim: a copy that never held the device leaves the
    // running copy's claim alone.
    const QString claimed = SettingsStore(g_keyUsb).readText(g_keyPath);
    if (!claimed.isEmpty() && claimed == g_devicePath)
        m_hidTool.forgetDevicePath();
}

// --- Device link ----------------------------------------------------------

void Zentor::scheduleAutoConnect()
{
    QTimer::singleShot(kAutoConnectDelayMs, this, &Zentor::SLOT_AutoConnectUSB);
}

void Zentor::SLOT_AutoConnectUSB()
{
    tryConnect(true);
}

void Zentor::Slot_RelinkUSB_Func()
{
    SLOT_AutoConnectUSB();
}

void Zentor::SLOT_LinkUSB_Func(bool connect)
{
    if (connect)
        tryConnect(false);
    else
        SLOT_USB_UnLink(true);
}

void Zentor::on_QBtn_LinkUSB_clicked()
{
    SLOT_LinkUSB_Func(!m_ui->QBtn_LinkUSB->isSelected());
}

void Zentor::tryConnect(bool automatic)
{
    if (g_linkActive)
        return;
    if (m_worker) {
        if (!automatic)
            showMsgBox(tr("通信服务进程正被占用，稍候（几秒）待进程停止后再操作"), MsgBoxKind::Tip,
                       MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    if (m_hidTool.connectDevice()) {
        if (m_relinkTimer->isActive())
            m_relinkTimer->stop();
        startCommunication();
    } else if (!automatic) {
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 2000);
    }
}

void Zentor::startCommunication()
{
    g_linkActive = 1;
    m_ui->QB_File_Menu->setDevicePresetActionsEnabled(true);
    m_ui->QBtn_LinkUSB->setSelected(true);

    m_worker = new DataCommunication;
    DataCommunication *worker = m_worker;
    connect(worker, &QThread::finished, this, &Zentor::onCommunicationFinished);
    connect(worker, &DataCommunication::USB_Closed, this, &Zentor::SLOT_USB_UnLink);
    // A read-all end or a name change the worker sent just before the link
    // ended arrives after it: a disconnected window shows no name or unit 2.
    const auto current = [this, worker] { return g_linkActive && m_worker == worker; };
    connect(worker, &DataCommunication::reDataOver, this, [this, current](int unit) {
        if (current())
            SLOT_ReDataOver(unit);
    });
    connect(worker, &DataCommunication::readSysDataOver, this, &Zentor::SLOT_ReSystemOver);
    connect(worker, &DataCommunication::reLampDataOver, this, &Zentor::SLOT_ReLampDataOver, Qt::QueuedConnection);
    connect(worker, &DataCommunication::readOutAllData, m_ui->QB_File_Menu, &PresetFileBtn::SaveAllPresetFile);
    connect(worker, &DataCommunication::updateEffName, this, [this, current] {
        if (current())
            SLOT_Show_CurEffName();
    });
    connect(worker, &DataCommunication::showProcessBar, this, &Zentor::SLOT_showProcessBar, Qt::QueuedConnection);
    connect(worker, &DataCommunication::submitPersent, m_loadingVeil, &LoadDisplayDlg::setPersent,
            Qt::QueuedConnection);
    connect(worker, &DataCommunication::sig_CheckUSBLink, this, &Zentor::Slot_Show_Nobridge_Tie,
            Qt::QueuedConnection);
    connect(worker, &DataCommunication::sendDownPresetFile, this, &Zentor::SLOT_PresetFile_Func,
            Qt::QueuedConnection);
    connect(worker, &DataCommunication::sig_linkCasMac, this, [this] { m_cascadeVersionTimer->start(800); });
    connect(worker, &DataCommunication::sig_updateCasMac, this, &Zentor::refreshCascadeDisplay);
    connect(worker, &DataCommunication::versionMismatch, this, [this] {
        SLOT_USB_UnLink(false);
        showMsgBox(tr("版本号与固件版本不匹配"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, 0);
    });
    // A unit that a cut upgrade left behind answers nothing but 'E': it is not
    // connected, and only a new firmware upgrade brings it back.
    connect(worker, &DataCommunication::versionUnanswered, this, [this] {
        SLOT_USB_UnLink(false);
        showMsgBox(tr("固件更新异常，请重新尝试更新"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, 0);
    });

    worker->start(QThread::InheritPriority);
    if (worker->readDeviceVersion(1))
        m_loadingVeil->setMaxRange(worker->queuedFrameCount());
}

void Zentor::stopCommunication()
{
    if (m_worker && m_worker->isRunning())
        m_worker->stop();
}

void Zentor::onCommunicationFinished()
{
    if (m_worker) {
        m_worker->deleteLater();
        m_worker = nullptr;
        qDebug() << "[free usb server]";
    }
    m_hidTool.closeDevice();
}

void Zentor::waitForWorkerThread(QThread *thread, QObject *receiver)
{
    // The worker needs the link lock to finish its cycle, and it may sit in a
    // blocking-queued call to the GUI thread: give up the lock and deliver
    // such calls while waiting.
    LinkDataUnlocker unlocker;
    while (!thread->wait(20))
        QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}

void Zentor::shutdownLink()
{
    if (!m_worker)
        return;
    DataCommunication *worker = m_worker;
    m_worker = nullptr;
    disconnect(worker, nullptr, this, nullptr);
    worker->stop();
    waitForWorkerThread(worker, this);
    delete worker;
    m_hidTool.closeDevice();
}

void Zentor::SLOT_USB_UnLink(bool showDialog)
{
    if (g_linkActive) {
        g_suppressDataErrorBox = 0;
        m_ui->QBtn_LinkUSB->setSelected(false);
        m_ui->QB_File_Menu->setDevicePresetActionsEnabled(false);
        stopCommunication();
        g_linkActive = 0;
        {
            LinkDataGuard guard;
            dropLinkRequests();
        }
        m_ui->QB_File_Menu->dropPendingSave();
        g_cascadeLinked2 = 0;
        if (showDialog)
            g_cascadeLinked = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        refreshCascadeDisplay();
        m_ui->QLabel_CurEffName->clear();
        m_ui->widget_temperature->setTemperature(0, true);
        m_loadingVeil->hide();
        if (showDialog && !g_upgradeMode && !m_upgradeStarted)
            showMsgBox(tr("USB连接已断开"), MsgBoxKind::UsbDisconnected, MsgBoxButtonMode::NoButtons,
                       kMsgBoxNoticeMs);
    }
    if (g_upgradeMode) {
        m_upgradeStarted = 0;
        g_upgradeMode = 0;
        g_upgradeLinkOpen = 0;
        if (m_upgradeProgressDialog)
            m_upgradeProgressDialog->finish();
        showMsgBox(tr("固件更新失败"), MsgBoxKind::UpgradeFailed, MsgBoxButtonMode::Ok, 0);
        emit sig_Upgrade();
    }
    resumeHeldQuit();
}

void Zentor::onDeviceArrived(const QString &path)
{
    if (g_linkActive || g_upgradeLinkOpen)
        return;
    // Only a device that is the amplifier is ever opened on a plug-in.
    m_hidTool.findDevices();
    if (!g_devicePaths.contains(path)) {
        showMsgBox(tr("未连接设备"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 2000);
        return;
    }
    g_devicePath = path;
    tryConnect(false);
}

void Zentor::onDeviceRemoved(const QString &path)
{
    if (path != g_devicePath || !g_usbConnected || !g_linkActive)
        return;
    if (upgradeRemovalHandled())
        return;
    SLOT_USB_UnLink(true);
    g_upgradeMode = 0;
    g_devicePath.clear();
}

void Zentor::cascadeVersionStep()
{
    if (!m_loadingVeil->isHidden())
        return;
    m_cascadeVersionTimer->stop();
    if (m_worker)
        m_worker->readDeviceVersion(2);
}

void Zentor::SLOT_ReDataOver(int unit)
{
    qDebug() << "read-all finished, unit" << unit;
    dropSoloMutes(); // they belong to the image the read replaced
    if (unit == 2)
        g_cascadePresent = true;
    refreshCascadeDisplay();
    clearEditHistoriesForNewImage();
    m_outputEqPage->unlinkAllChannels(true);
    m_outputEqPage->setLinkMode(false);
    refreshAllPages(false);
    SLOT_Show_CurEffName();
}

void Zentor::SLOT_ReSystemOver()
{
    g_systemBlocks[0][27] = 0;
    g_systemBlocks[1][27] = 0;
}

void Zentor::SLOT_ReLampDataOver(int unit)
{
    if (g_linkActive && g_statusHold != 1 && unit == 1)
        takeLiveStatus();
    switch (m_currentPage) {
    case 0:
        m_outputEqPage->updateClipLamps();
        break;
    case 1:
        m_mixerPage->updateClipLamps();
        break;
    case 2:
        m_inputEqPage->updateClipLamps();
        break;
    case 5:
        m_wholeUnitEqPage->updateClipLamps();
        break;
    default:
        break;
    }
    const int temperature = g_statusWords[22];
    const int shownUnit = g_showMasterUnit ? 1 : 2;
    if (m_ui->widget_temperature->temperature() != temperature && unit == shownUnit)
        m_ui->widget_temperature->setTemperature(temperature, false);
}

void Zentor::takeLiveStatus()
{
    bool sourceChanged = false;
    bool volumeChanged = false;
    {
        LinkDataGuard guard;
        SystemBlock &block = g_systemBlocks[0];
        const SystemBlock &shadow = g_shadowSystemBlocks[0];
        // A byte that differs from its shadow is an edit the worker has not
        // sent yet: the device's report predates it and must not undo it.
        auto pending = [&](int byte) { return block[byte] != shadow[byte]; };
        const int source = g_statusWords[0];
        if (block[SystemByte::MainSource] != source && !pending(SystemByte::MainSource)) {
            block[SystemByte::MainSource] = quint8(source);
            g_shadowSystemBlocks[0][SystemByte::MainSource] = quint8(source);
            sourceChanged = true;
        }
        // The volumes go to the working block only (status word i is byte i).
        auto take = [&](int byte) {
            if (block[byte] != g_statusWords[byte] && !pending(byte)) {
                block[byte] = quint8(g_statusWords[byte]);
                volumeChanged = true;
            }
        };
        for (int byte = SystemByte::MainVolume; byte <= SystemByte::MainVolumeSource6; ++byte)
            take(byte);
        take(SystemByte::MainOn);
    }
    if (sourceChanged)
        m_ui->widget_inputsource->refreshFromData();
    if (sourceChanged || volumeChanged)
        m_outputEqPage->volumePanel()->updateMainVolume();
}

void Zentor::SLOT_Show_CurEffName()
{
    const int group = g_systemBlocks[0][SystemByte::CurrentPreset];
    QString name;
    if (group == 0)
        name = textFromField(reinterpret_cast<const char *>(g_workImage.head), 16);
    else if (group >= 1 && group <= kPresetSlots)
        name = textFromField(reinterpret_cast<const char *>(g_presetStore[0][group - 1].head), 16);
    if (name.isEmpty() || name == g_customPresetName)
        name = tr("自定义");
    m_ui->QLabel_CurEffName->setText(name);
}

void Zentor::SLOT_showProcessBar()
{
    if (!m_loadingVeil->isHidden())
        return;
    if (m_worker)
        m_loadingVeil->setMaxRange(m_worker->queuedFrameCount());
    m_loadingVeil->setOverlayGeometry(rect());
    auto *fadeIn = new QPropertyAnimation(m_loadingVeil, "windowOpacity", m_loadingVeil);
    fadeIn->setDuration(300);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    m_loadingVeil->show();
}

void Zentor::SLOT_PresetFile_Func(bool whole)
{
    SLOT_showProcessBar();
    if (whole)
        refreshAllPages(false);
}

void Zentor::Slot_Show_Nobridge_Tie()
{
    if (g_cascadeLinked)
        m_relinkTimer->start(500);
}

void Zentor::Slot_Version_Mismatch(int command)
{
    if (g_launcherWindowTitle.isEmpty())
        return;
    showMsgBox(tr("设备更换，软件即将重新检测"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
    QTimer::singleShot(1000, this, [this, command] { SLOT_CloseWindows(command); });
}

Zentor *mainWindow()
{
    return qobject_cast<Zentor *>(g_mainWindow);
}
