// The main window: its construction, the page tabs and top-bar buttons, and
// the theme and language switches. Page refreshes, keys, the frame, the
// device link and the quit each have a file of their own beside this one.

#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/HoverIcon.h"
#include "app/LauncherLink.h"
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/SwichGuiForm.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HidHotplugMonitor.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "dialogs/FactoryReset.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/MsgBoxInputHold.h"
#include "dialogs/SourcePresetDialog.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "pages/DelayForm.h"
#include "pages/MixerForm.h"
#include "widgets/LayoutTimer.h"
#include "widgets/NumSpin.h"

#include <QDir>
#include <QMovie>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

namespace {

// Takes bare image names and puts g_themeButtonDir in front. The folder is read at the time of the
// call, so after a theme switch the call has to be made again. Only the first caption colour
// varies; the other three stay white.
void setPageButton(myPushButton *button, const QString &normal, const QString &hover, const QString &selected,
                   const QColor &normalText)
{
    button->setPixmaps(g_themeButtonDir + normal, g_themeButtonDir + hover, g_themeButtonDir + selected);
    button->setTextColors(normalText, QColor("#fff"), QColor("#FFF"), QColor("#FFF"));
}

// The page tabs: each button, its caption and the page it shows.
struct PageTab {
    // A pointer to a member of the form, not to a button: the table can exist before any window
    // does, and m_ui->*tab.button finds the real button.
    myPushButton *Ui::Zentor::*button;
    // Kept as source text, marked for translation under the context "Zentor"; setTabTexts passes
    // it to tr(), which looks it up under that same context.
    const char *text;
    // Goes into the button's m_value and serves as the index into the main tab widget.
    int page;
};
// The order here is the order of m_tabButtons. It need not be the order of the pages, as each row
// carries its own page number.
const PageTab kPageTabs[] = {
    {&Ui::Zentor::QBtn_eq_gui, QT_TRANSLATE_NOOP("Zentor", "主页"), PageOutputEq},
    {&Ui::Zentor::QBtn_inputeq, QT_TRANSLATE_NOOP("Zentor", "输入"), PageInputEq},
    {&Ui::Zentor::QBtn_delay_gui, QT_TRANSLATE_NOOP("Zentor", "延时"), PageDelay},
    {&Ui::Zentor::QBtn_mixer_gui, QT_TRANSLATE_NOOP("Zentor", "混音"), PageMixer},
    {&Ui::Zentor::QBtn_adv_gui, QT_TRANSLATE_NOOP("Zentor", "高级"), PageAdvanced},
    {&Ui::Zentor::QBtn_setting, QT_TRANSLATE_NOOP("Zentor", "全局"), PageWholeUnitEq},
};

} // namespace

// setupUi has to come first, since everything after it reaches widgets through m_ui. initWindow
// then builds the pages and dialogs that the refreshes at the end rely on.
Zentor::Zentor(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Zentor)
{
    m_ui->setupUi(this);
    m_quit.saveWindowState = [this] { saveWindowState(); };
    m_quit.dropDeviceClaim = [this] { dropDeviceClaim(); };
    // Keeps what shutdownLink returns, so that the result can still be read after the link has
    // been stopped.
    m_quit.stopWorker = [this] { m_unsentAtStop = shutdownLink(); };
    m_quit.tellLauncher = [this](int command) { Parent_Window_Communication(command); };
    initWindow();
    // A message box leaves the way out open: the close button and the window's close.
    MsgBoxInputHold::setWayOut([this](QObject *watched, QEvent *event) { return isWayOut(watched, event); });
    assignDefaultChannelTypes();
    refreshAllPages(false);
    refreshCascadeDisplay();
    // Taken after initWindow, whose last step resizes the window to its design size; taken
    // earlier, it would hold the size from the form.
    m_normalGeometry = geometry();
    setTargetScreen();
}

Zentor::~Zentor()
{
    // The callback captures this window, so it has to be withdrawn before anything is torn down.
    MsgBoxInputHold::setWayOut(nullptr);
    saveWindowState();
    shutdownLink();
    // Cleared only if it still points here, so that another window registered meanwhile keeps its
    // place.
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    // AdvDlg was created without a parent, so nothing else deletes it. The veil is a child of this
    // window; deleting it here takes it off the child list, so it is not deleted a second time.
    delete m_advancedDialog;
    delete m_loadingVeil;
    // The Ui object only holds pointers. The widgets themselves are children and go with the base
    // class's destructor, after this body.
    delete m_ui;
}

// Runs once, from the constructor, and its order matters: settings first, then the top bar and
// tabs, the pages, the dialogs and overlays, and last the scaling, which reaches only the widgets
// that exist by then.
void Zentor::initWindow()
{
    m_hidTool.forgetDevicePath();
    loadStoredSettings();
    buildSpeakerPositionNames();
    connect(SetLanguage::instance(), &SetLanguage::LanguageChaned, this, &Zentor::onLanguageChanged);

    // Frameless takes away the system's title bar, so minimising and closing depend on the
    // window's own two buttons.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setWindowTitle(g_productName);
    // Without tracking, Qt sends this widget mouse moves only while a button is held.
    setMouseTracking(true);

    // From here on mainWindow() returns this window, so code run while the pages are being built
    // can already use it.
    g_mainWindow = this;
    m_hidTool.registerDeviceNotification();
    // The notifier may be null; arrivals and removals are then simply not connected.
    if (HidHotplugMonitor *monitor = m_hidTool.deviceNotifier()) {
        connect(monitor, &HidHotplugMonitor::deviceArrived, this, &Zentor::onDeviceArrived);
        connect(monitor, &HidHotplugMonitor::deviceRemoved, this, &Zentor::onDeviceRemoved);
    }

    m_ui->label_cureff->hide();
    m_ui->QLabel_CurEffName->hide();
    // This tab has a row in kPageTabs, but createPages inserts no page for it, so its button stays
    // out of sight.
    m_ui->QBtn_adv_gui->hide();

    m_ui->QB_Option_Menu->updateLanguageActions();
    m_ui->QB_Option_Menu->updateThemeActions();
    connect(m_ui->QB_Option_Menu, &OptionsMenuBtn::themeChanged, this, &Zentor::ThemeChangedUI);
    connect(m_ui->QB_Option_Menu, &OptionsMenuBtn::opensourcepresetDlg, this, &Zentor::Slot_OpenSourcePresetDlg);
    // Queued: the upgrade slot runs from the event loop after the code that emitted the signal has
    // returned, not inside the emit.
    connect(this, &Zentor::sig_Upgrade, m_ui->QB_Option_Menu, &OptionsMenuBtn::On_Open_Upgrade_Dlg,
            Qt::QueuedConnection);
    // The data-error box's "恢复出厂" is the options menu's factory reset.
    NumSpin::factoryReset = askForFactoryReset;

    setupTopBar();
    m_ui->QB_File_Menu->setDevicePresetActionsEnabled(false);
    // A file saved or loaded while linked renames the live preset.
    connect(m_ui->QB_File_Menu, &PresetFileBtn::updateEffName, this, &Zentor::SLOT_Show_CurEffName);
    setupTabButtons();
    // Pages are switched by the tab buttons, so the tab widget's own bar, with its bare number
    // labels, is hidden.
    m_ui->mainTabWidget->tabBar()->hide();
    createPages();

    // No parent: scaleChildGeometry does not find this dialog, and the destructor has to delete
    // it.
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
    setupUnsentWritesWatch();
    m_themeSwitchOverlay = new SwichGuiForm(this);
    m_themeSwitchOverlay->hide();

    setCascadeTexts();
    updateMasterSlaveButtons();

    // Both timers are only created and connected here; neither is started.
    m_cascadeVersionTimer = new QTimer(this);
    connect(m_cascadeVersionTimer, &QTimer::timeout, this, [this] { cascadeVersionStep(); });
    m_relinkTimer = new QTimer(this);
    m_relinkTimer->setObjectName(QStringLiteral("m_relinkTimer"));
    connect(m_relinkTimer, &QTimer::timeout, this, &Zentor::Slot_RelinkUSB_Func);

    // Has to stay last, and run once: a child added later would keep its unscaled geometry, and a
    // second pass would multiply the sizes again.
    scaleChildGeometry();
}

// Fills globals that the rest of the set-up reads. An empty stored value never replaces a default:
// the firmware folder falls back to the current directory, and the link text keeps what it had.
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
    // Each character switches on one link kind: "025" sets entries 0, 2 and 5. A 7 falls outside 0
    // to 5 and is passed over, which also keeps the index inside the array. Entries are only ever
    // set here, not cleared.
    for (const QChar c : qAsConst(g_defaultOutputLinkText)) {
        // A character that is no digit reads as 0.
        const int kind = c.isDigit() ? c.digitValue() : 0;
        if (kind >= 0 && kind <= 5)
            g_linkKindEnabled[kind] = 1;
    }
}

void Zentor::setupTopBar()
{
    setTopBarTexts();
    myPushButton *link = m_ui->QBtn_LinkUSB;
    link->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"));
    link->setFontPixelSize(20);
    // The status dot sits in the image's left 20 px: the caption keeps clear of it.
    link->setTextLeftMargin(22);
    link->setTextRightMargin(26);

    // ThemeChangedUI repeats this rule, a gap of 2 for theme 0 and none for the others; change
    // both together.
    m_ui->Layout_widget_tab_btns->setSpacing(g_themeIndex == 0 ? 2 : 0);
    m_ui->label_model_name->setText(g_productName);

    m_ui->QLOGO->setPixmap(scalePixmap(g_themePublicDir + QStringLiteral("logo")));

    m_ui->QBtn_RL_Link->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"));
    m_ui->QBtn_Encry->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"), QColor("#fff"));
}

// Called at set-up and again on a language change: tr() gives the text for the language of the
// moment, so the captions have to be fetched anew.
void Zentor::setTopBarTexts()
{
    m_ui->QBtn_LinkUSB->setTexts(tr("未连接"), tr("已连接"));
    m_ui->QBtn_RL_Link->setTexts(tr("联调"), tr("取消联调"));
    m_ui->QBtn_Encry->setTexts(tr("加密"), tr("解密"));
}

// Works before createPages because it touches only widgets from the form, and so does
// applyThemeIcons. ThemeChangedUI, by contrast, needs the pages.
void Zentor::setupTabButtons()
{
    m_tabButtons.clear();
    for (const PageTab &tab : kPageTabs) {
        myPushButton *button = m_ui->*tab.button;
        m_tabButtons.append(button);
        button->setTextTopOffset(-1);
        connect(button, &QPushButton::clicked, this, &Zentor::Slot_MainGui_switch);
    }
    applyThemeIcons();

    for (const PageTab &tab : kPageTabs) {
        myPushButton *button = m_ui->*tab.button;
        button->setFontPixelSize(20);
        // Slot_MainGui_switch reads this to learn which page a button stands for.
        button->m_value = tab.page;
    }
    setTabTexts();
    // Matches the page createPages makes current; the two have to agree, or the wrong tab is lit
    // at the start.
    m_ui->QBtn_eq_gui->setSelected(true);
}

void Zentor::setTabTexts()
{
    for (const PageTab &tab : kPageTabs)
        (m_ui->*tab.button)->setTexts(tr(tab.text));
}

// "Master" is about as wide as its face: the buttons grow with their captions.
void Zentor::setCascadeTexts()
{
    m_ui->QBtn_MAC1->setTexts(tr("主机"));
    m_ui->QBtn_MAC2->setTexts(tr("从机"));
    for (myPushButton *button : {m_ui->QBtn_MAC1, m_ui->QBtn_MAC2})
        button->fitWidthToCaption();
}

// switchPageWidget uses the page constants as tab indexes, so every page has to end up at its own
// constant. insertTab appends when the index is past the end and shifts later tabs otherwise, so
// changing the order of these calls can move pages.
void Zentor::createPages()
{
    QTabWidget *stack = m_ui->mainTabWidget;
    // Each page is built inside the tab widget's page stack: a page built on
    // its own would be styled once as a window and again, widget by widget,
    // when the tab widget takes it in.
    QWidget *pageArea = stack->findChild<QStackedWidget *>();
    m_outputEqPage = new EQForm(pageArea);
    stack->insertTab(PageOutputEq, m_outputEqPage, QStringLiteral("1"));
    stack->setCurrentIndex(PageOutputEq);
    m_mixerPage = new MixerForm(pageArea);
    stack->insertTab(PageMixer, m_mixerPage, QStringLiteral("2"));
    m_inputEqPage = new InputEQForm(pageArea);
    stack->insertTab(PageInputEq, m_inputEqPage, QStringLiteral("3"));
    m_delayPage = new DelayForm(pageArea);
    stack->insertTab(PageDelay, m_delayPage, QStringLiteral("4"));
    m_wholeUnitEqPage = new EQGlobalForm(pageArea);
    stack->insertTab(PageWholeUnitEq, m_wholeUnitEqPage, QStringLiteral("6"));
    // Sets the state switchPageWidget builds on: updates are on for the current page and off for
    // all others.
    for (int i = 0; i < stack->count(); ++i)
        stack->widget(i)->setUpdatesEnabled(i == stack->currentIndex());
}

void Zentor::switchPageWidget(int page)
{
    // A page out of sight keeps its updates off: the stack's switch turns
    // updates off and on over every page it holds, thousands of widgets,
    // and passes over a page whose updates are off of its own. The page
    // shown is painted whole once its updates are on again.
    QTabWidget *stack = m_ui->mainTabWidget;
    QWidget *previous = stack->currentWidget();
    QWidget *next = stack->widget(page);
    // A click on the tab already shown gives previous == next; its updates are then left on.
    if (previous && previous != next)
        previous->setUpdatesEnabled(false);
    stack->setCurrentIndex(page);
    if (next)
        next->setUpdatesEnabled(true);
}

// Multiplies the geometry each child has now. findChildren goes through all levels, but positions
// are relative to the parent, so the scale does not pile up: at 1.5, a 100 by 40 child at (10, 20)
// becomes 150 by 60 at (15, 30).
void Zentor::scaleChildGeometry()
{
    const float s = g_uiScale;
    for (QWidget *child : findChildren<QWidget *>()) {
        const QRect r = child->geometry();
        child->resize(int(r.width() * s), int(r.height() * s));
        child->move(int(r.x() * s), int(r.y() * s));
    }
    // These fixed sizes come after the loop so that they override what it gave the same widgets;
    // at 1.5 a top button is 147 by 54.
    const QSize topButton(int(98 * s), int(36 * s));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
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

// --- Tabs and buttons ----------------------------------------------------

void Zentor::Slot_MainGui_switch()
{
    // The page comes from the button that sent the signal. Called directly, outside a signal,
    // there is no sender and nothing happens.
    auto *sender = qobject_cast<myPushButton *>(QObject::sender());
    if (!sender)
        return;
    // Reset before showPage reloads the new page, so that no band number carries over from the
    // page being left.
    g_selectedEqBand = 0;
    const int page = sender->m_value.toInt();
    for (myPushButton *button : qAsConst(m_tabButtons)) {
        button->setSelected(button->objectName() == sender->objectName(), true);
        // The page number decides here: whatever the name comparison above set, a button for
        // another page ends up unselected.
        if (button->m_value.toInt() != page) {
            button->setSelected(false, true);
            continue;
        }
        m_currentPage = page;
        // The page is made current and its updates are switched on before showPage refreshes it.
        switchPageWidget(page);
        button->setSelected(true, true);
        showPage(page);
    }
    // Links last only while their own page is shown. Both checks look at the new page, so a move
    // from mixer to input runs both clean-ups, even though neither page was being left.
    if (m_currentPage != PageDelay)
        m_delayPage->clearDelayLinks();
    if (m_currentPage != PageOutputEq)
        m_outputEqPage->unlinkAllChannels(false);
    updateFocusList();
    updateLockOverlay();
}

// Refreshes just the page coming into view, with each page's calls in its own order. A page number
// without a case is left as it is.
void Zentor::showPage(int page)
{
    switch (page) {
    case PageOutputEq:
        m_outputEqPage->reloadFromRecord(false);
        m_outputEqPage->retargetCurve();
        m_outputEqPage->updateLayout();
        m_outputEqPage->clearBandSelection();
        break;
    case PageMixer:
        m_mixerPage->InitMixData();
        m_mixerPage->layoutControls();
        // Looks at the layout a second time 200 ms later, on every showing. The lambda holds the
        // page pointer itself, not this window.
        LayoutTimer::singleShot(200, m_mixerPage, [page = m_mixerPage] { page->layoutControlsIfMoved(); });
        break;
    case PageInputEq:
        m_inputEqPage->retargetCurve();
        m_inputEqPage->reloadFromRecord();
        m_inputEqPage->clearBandSelection();
        // The delayed second retarget is for the first showing only; the flag is set before the
        // timer, so coming back to the page does not schedule another.
        if (!m_inputPageShownOnce) {
            m_inputPageShownOnce = true;
            LayoutTimer::singleShot(600, m_inputEqPage, [page = m_inputEqPage] { page->retargetCurve(); });
        }
        break;
    case PageDelay:
        m_delayPage->refreshFromImage();
        m_delayPage->placeBridgeButtons();
        break;
    case PageWholeUnitEq:
        m_wholeUnitEqPage->retargetCurve();
        m_wholeUnitEqPage->reloadFromRecord(false);
        m_wholeUnitEqPage->clearBandSelection();
        break;
    default:
        break;
    }
}

// Qt ties slots named on_<object>_clicked to their buttons by name when setupUi runs. Renaming the
// button or the method breaks that tie without a compile error.
void Zentor::on_QBtn_MAC1_clicked()
{
    g_showMasterUnit = 1;
    m_ui->QBtn_MAC1->setSelected(true);
    m_ui->QBtn_MAC2->setSelected(false);
    refreshCascadeDisplay();
}

// The counterpart of the handler above: each selects its own button and clears the other, so the
// two behave like radio buttons.
void Zentor::on_QBtn_MAC2_clicked()
{
    g_showMasterUnit = 0;
    m_ui->QBtn_MAC1->setSelected(false);
    m_ui->QBtn_MAC2->setSelected(true);
    refreshCascadeDisplay();
}

void Zentor::on_QBtn_Encry_clicked()
{
    // The member is set only around exec(), whose own event loop lets other code run while the
    // dialog is open; outside that time it is null.
    m_lockDialog = new EncryPwd_Dlg;
    // Only an accepted dialog refreshes the pages, while the focus list is renewed after a cancel
    // too.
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
    // The button's selected state is what records that linking is on, so a second click undoes it.
    // This comes before the pair check, so unlinking works even when no left-right pair remains.
    if (m_ui->QBtn_RL_Link->isSelected()) {
        m_outputEqPage->unlinkAllChannels(true);
        return;
    }
    if (!hasLeftRightPair()) {
        showMsgBox(tr("没有左右通道可以联调!"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    // The groups have to be built before the linked channels can be selected. The pages are
    // refreshed only if building them returns true.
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
    // exec() runs an event loop in which the dialog may be deleted; the QPointer then turns null.
    // The comparison with the member also leaves the dialog alone if the member was cleared or now
    // points to another one.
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

// --- Theme and language --------------------------------------------------

void Zentor::applyThemeIcons()
{
    // Shared by every strip's clip lamp; the strips show them again from
    // their own theme hooks.
    g_clipIcons.clear();
    // The list was emptied just before, so a repeated call replaces the three icons instead of
    // adding more. Their order counts for code that picks them by index.
    for (const char *name : {"Clicp_ok", "Clicp_little", "Clicp_heave"})
        g_clipIcons.append(scalePixmap(g_themeOutputDir + QLatin1String(name)));
    m_ui->QBtn_RL_Link->setPixmaps(g_themeButtonDir + QStringLiteral("TopBtn_Normal"),
                                   g_themeButtonDir + QStringLiteral("TopBtn_Focus"),
                                   g_themeButtonDir + QStringLiteral("TopBtn_Sel"));
    m_ui->btnMenu_Max->setPixmaps(g_themePublicDir + QStringLiteral("Main/Main_max_Normal"),
                                  g_themePublicDir + QStringLiteral("Main/Main_max_Focus"),
                                  g_themePublicDir + QStringLiteral("Main/Main_max_Sel_Normal"),
                                  g_themePublicDir + QStringLiteral("Main/Main_max_Sel_Focus"));
    m_ui->QBtn_Encry->setPixmaps(g_themeButtonDir + QStringLiteral("Encry_Normal"),
                                 g_themeButtonDir + QStringLiteral("Encry_Focus"),
                                 g_themeButtonDir + QStringLiteral("Encry_Sel"));
    // Each theme draws its own connect button: a switch must reload it.
    m_ui->QBtn_LinkUSB->setPixmaps(g_themeButtonDir + QStringLiteral("LinkUSB_Normal"),
                                   g_themeButtonDir + QStringLiteral("LinkUSB_Focus"),
                                   g_themeButtonDir + QStringLiteral("LinkUSB_Sel"),
                                   g_themeButtonDir + QStringLiteral("LinkUSB_SelFocus"));
    // White captions for theme 0, black for any other; this colours only the unselected, unhovered
    // state of the page and cascade buttons.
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
    for (myPushButton *button : {m_ui->QBtn_MAC1, m_ui->QBtn_MAC2}) {
        setPageButton(button, QStringLiteral("cas_normal"), QStringLiteral("cas_focus"), QStringLiteral("cas_sel"), text);
        button->fitWidthToCaption();
    }
    // The frameless window's only way to minimise or close: never an empty button.
    HoverIcon::apply(m_ui->btnMenu_Min, g_themePublicDir + QStringLiteral("Main/Main_min_Normal"),
                     g_themePublicDir + QStringLiteral("Main/Main_min_Focus"));
    HoverIcon::apply(m_ui->btnMenu_Close, g_themePublicDir + QStringLiteral("Main/Main_close_Normal"),
                     g_themePublicDir + QStringLiteral("Main/Main_close_Focus"));

    // The movie's path depends on the theme, so a switch needs a new object. A running animation
    // ends with the old one, hence the restart below when a cascade is present.
    delete m_bridgeMovie;
    m_bridgeMovie = new QMovie(g_themeDir + QStringLiteral("Face/bridging.gif"), QByteArray(), this);
    m_ui->label_bridge_ico->setMovie(m_bridgeMovie);
    m_ui->label_bridge_ico->setScaledContents(true);
    if (g_cascadePresent)
        m_bridgeMovie->start();
}

// applyThemeIcons has to come first: it refills g_clipIcons, which the strips show again from
// their own applyTheme.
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
    m_ui->widget_PG->applyTheme();
    m_inputEqPage->applyTheme();
    // Created once and kept: its switches would keep the old theme's images.
    m_advancedDialog->applyTheme();
    update();
    // Hidden last, so the overlay stays up until every part has its new images.
    m_themeSwitchOverlay->hide();
}

// Texts set from code do not follow a language change by themselves, so each owner is told to
// fetch its own again. A new page or dialog with such texts needs a call here.
void Zentor::onLanguageChanged()
{
    buildSpeakerPositionNames();
    m_lockLabel->setText(tr("数据已加密"));
    setTopBarTexts();
    setTabTexts();
    setCascadeTexts();

    m_delayPage->retranslate();
    m_outputEqPage->retranslate();
    m_mixerPage->retranslate();
    m_wholeUnitEqPage->retranslate();
    m_advancedDialog->retranslate();
    m_themeSwitchOverlay->retranslate();
    m_inputEqPage->retranslate();
    m_ui->widget_temperature->retranslate();
    m_ui->retranslateUi(this);

    // Placed after retranslateUi, which writes the form's own texts to its widgets and could
    // overwrite the preset name. Without a link there is no live preset to name.
    if (g_linkActive)
        SLOT_Show_CurEffName();

    m_ui->widget_inputsource->retranslate();
    // Once the current preset's name is shown: the slot row marks that preset.
    m_ui->widget_PG->retranslate();
    m_ui->QB_Option_Menu->retranslate();
    m_ui->QB_File_Menu->retranslateMenu();
    refreshCascadeDisplay();
    // A new language changes no channel: the strip rows stay on the current ones.
    m_outputEqPage->keepCurrentStripInView();
    m_inputEqPage->keepCurrentStripInView();
}

// Null before initWindow has registered the window and after the destructor has cleared it, so
// callers have to check.
Zentor *mainWindow()
{
    return qobject_cast<Zentor *>(g_mainWindow);
}
