#pragma once
// The one main window: frameless, built from its Designer form, owner of the
// pages, the top bar and the device link. It is the application-wide event
// filter for keys and the wheel. Other code reaches it through g_mainWindow.

#include "app/MainPage.h"
#include "app/QuitSequence.h"
#include "app/UnsentWritesWatch.h"
#include "device/HID_UsbTool.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QRect>

class AdvDlg;
class DataCommunication;
class DelayForm;
class EQForm;
class EQGlobalForm;
class EncryPwd_Dlg;
class HidHotplugMonitor;
class InputEQForm;
class LoadDisplayDlg;
class MixerForm;
class NumSpin;
class QKeyEvent;
class QLabel;
class QMovie;
class QPropertyAnimation;
class QScreen;
class QThread;
class QTimer;
class QWheelEvent;
class QWindow;
class SourcePresetDialog;
class SwichGuiForm;
class UpgradeProcessDlg;
class myPushButton;

namespace Ui {
class Zentor;
}

class Zentor : public QDialog
{
    Q_OBJECT
public:
    explicit Zentor(QWidget *parent = nullptr);
    ~Zentor() override;

    // True once the quit or restart order has begun.
    bool isClosing() const { return m_closing; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Operations the pages and dialogs call after a data change.
    void refreshAllPages(bool keepLock);
    void refreshCascadeDisplay();
    void refreshRoutingPages(int kind);
    void refreshCurrentPage();
    void refreshCurrentEqPage(bool outputSide);
    void updateFocusList();
    void updateLockOverlay();
    void updateMasterSlaveButtons();
    void setJointTuningChecked(bool checked);
    void holdStatusUpdates(int ms);
    void startFileOperationHold();
    void showThemeSwitchOverlay();
    void applyThemeIcons();
    void onLanguageChanged();
    void buildSpeakerPositionNames();
    void scaleChildGeometry();
    void openUpgradeProgress();
    // The parameter reset by groups (see resetParameterGroups), then the
    // equaliser and delay pages show the result.
    void resetParameters(const QByteArray &ids);

    // Local firmware upgrade (definitions in ZentorFirmware.cpp). The file
    // is checked before the link is touched.
    void startFirmwareUpgrade(const QString &path);
    void beginLocalUpgrade(const QString &path);
    bool readFirmwareFile(const QString &path);
    bool splitFirmwareFile();
    static QByteArray extractSection(const QByteArray &bytes, const QByteArray &tag);
    // Writing to the unit has begun: nothing may cut the transfer.
    static bool upgradeWriting();
    // Runs a quit held back by the firmware writing once that has ended.
    void resumeHeldQuit();

    // Key and wheel handling of the event filter; true when consumed.
    bool handleKeyPress(QKeyEvent *event);
    bool handleWheel(QWheelEvent *event);
    // A button of this window taking the focus stops being auto-default.
    void dropAutoDefault(QObject *watched);

    // Device link. The first, silent attempt comes 1500 ms after start-up.
    void scheduleAutoConnect();
    void tryConnect(bool automatic);
    void startCommunication();
    void stopCommunication();
    void onCommunicationFinished();
    // Stops the worker and waits for its thread to end; the writes the unit
    // then never got (0 without a worker).
    int shutdownLink();
    // Waits for the thread to end while delivering the blocking-queued calls
    // it makes to receiver, so such a call can never deadlock the wait.
    static void waitForWorkerThread(QThread *thread, QObject *receiver);

    int currentPage() const { return m_currentPage; }   // a MainPage
    const QList<NumSpin *> &focusList() const { return m_focusList; }
    const QList<myPushButton *> &tabButtons() const { return m_tabButtons; }
    DataCommunication *worker() const { return m_worker; }
    UpgradeProcessDlg *upgradeProgressDialog() const { return m_upgradeProgressDialog; }
    LoadDisplayDlg *loadingVeil() const { return m_loadingVeil; }
    AdvDlg *advancedDialog() const { return m_advancedDialog; }
    HidHotplugMonitor *deviceMonitor() const { return m_hidTool.deviceNotifier(); }
    bool fileOperationHold() const { return m_fileOperationHold != 0; }

    // Frame, screens and geometry. The edge band under the global point;
    // updates the edge and the cursor.
    bool updateResizeEdge(const QPoint &globalPos);
    void saveWindowState();
    bool isMaximised() const { return m_maximised; }
    bool displayChangePending() const { return m_displayChanged; }
    // Set 3 s after the window was placed; resizes before it are start-up's.
    bool startupSettled() const { return m_startupSettled; }
    // The steps every way out takes; tests replace the outward ones.
    QuitSequence &quitSequence() { return m_quit; }
    // Hands a title drag (no edges) or an edge resize to the window manager;
    // false where the platform moves no windows itself. Tests stand in for a
    // manager.
    using ManagerMoveResize = std::function<bool(QWindow *window, Qt::Edges edges)>;
    ManagerMoveResize &managerMoveResize() { return m_managerMoveResize; }
    // A title drag is under way (the program's own or the manager's).
    bool isDragging() const { return m_dragging; }
    // The writes the unit has yet to take, shown on the veil; quits wait for them.
    UnsentWritesWatch *unsentWritesWatch() const { return m_unsentWatch; }

signals:
    void sig_Upgrade();

public slots:
    void SLOT_Show_AdvDlg();
    void SLOT_Show_CurEffName();
    void SLOT_USB_UnLink(bool showDialog = true);
    void SLOT_AutoConnectUSB();
    void SLOT_LinkUSB_Func(bool connect);
    void SLOT_PresetFile_Func(bool whole);
    void SLOT_showProcessBar();
    void Slot_Version_Mismatch(int command = 2);
    void SLOT_ReSystemOver();
    void SLOT_ReDataOver(int unit = 1);
    void SLOT_ReLampDataOver(int unit);
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Min_clicked();
    // The quit (askQuit) with the fade: the window fades out over 1000 ms
    // once the unit holds every edit. Does nothing while firmware is written.
    void on_btnMenu_Close_clicked();
    // The quit (askQuit) telling the launcher command. While the firmware
    // is being written it is held and runs once the writing has ended.
    void SLOT_CloseWindows(int command = 0);
    void Parent_Window_Communication(int command);
    void onScreenChanged(QScreen *screen);
    void onScreenAdded(QScreen *screen);
    void onScreenRemoved(QScreen *screen);
    void onScreenMetricsChanged();
    void onDisplayChanged();
    void askRestartForDisplay();
    void OpenUpdateHex_Usb_Connect();
    void SLOT_UpData_ReOpenUSB();
    void SLOT_Close_UpdateHex_Func(bool ok);
    void SLOT_SetHexPersent(int step);
    void SLOT_SetHexProcess(const QString &text);
    void Slot_Show_Nobridge_Tie();
    void Slot_RelinkUSB_Func();
    void Slot_MainGui_switch();
    void on_QBtn_LinkUSB_clicked();
    void Slot_Show_LimT_Dlg();
    void ThemeChangedUI();
    void on_QBtn_Encry_clicked();
    void on_QBtn_MAC1_clicked();
    void on_QBtn_MAC2_clicked();
    void on_QBtn_RL_Link_clicked();
    void on_QB_Reset_map_clicked();
    void Slot_OpenSourcePresetDlg();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void done(int result) override;

private:
    void initWindow();
    void loadStoredSettings();
    void setupTopBar();
    void setupTabButtons();
    // The captions of the top bar's buttons and the page tabs, set when they
    // are built and again on every language change.
    void setTopBarTexts();
    void setTabTexts();
    void setCascadeTexts();
    void createPages();
    void switchPageWidget(int page);
    void showPage(int page);
    // A key or wheel event for the window while the loading veil covers a
    // transfer. The transfer writes the image as its replies come: a file
    // loaded or saved, or a value stepped, meanwhile would be mixed with it
    // or lost, so the keys wait for the veil as the mouse does.
    bool heldUnderVeil(QObject *watched) const;
    bool navigateFocusList(QKeyEvent *event);
    bool stepFocusedSpin(const QList<NumSpin *> &spins, bool up);
    bool stepFocusedSlider(bool up);
    void onDeviceArrived(const QString &path);
    void onDeviceRemoved(const QString &path);
    // A removal the firmware transfer expects (restart after 0x36, the
    // enter step); true when nothing more is to be done.
    bool upgradeRemovalHandled();
    // Reads and checks a firmware file; shows "固件文件错误" when it is refused.
    bool firmwareFileUsable(const QString &path);
    void cascadeVersionStep();
    // Unit 1's source, volumes and main-on byte from the last status reply,
    // except bytes with an edit still waiting to be sent.
    void takeLiveStatus();

    void setTargetScreen();
    void resetGeometry();
    // A geometry change the window makes itself, not to be taken for the system's.
    void setOwnGeometry(const QRect &geometry);
    void settleRestoredGeometry();
    void watchScreen(QScreen *screen);
    void setMaximiseButton(bool maximised);
    QSize designSize() const;
    QRect currentAvailableGeometry() const;
    // A drag target with the top bar kept on the screen the pointer is on.
    QPoint reachablePosition(const QPoint &topLeft, const QPoint &pointer) const;
    void restartForDisplay();
    static QString restartQuestionText();
    void closeRestartQuestion();
    void dropDeviceClaim();
    // An event for this window that a message box lets through: its way out.
    bool isWayOut(QObject *watched, QEvent *event) const;
    void setupUnsentWritesWatch();
    // The veil over the whole window but the close button.
    void placeLoadingVeil();
    // Lays the veil over the whole window with the given progress maximum.
    void showLoadingVeil(int maximum);
    // How the first ask leaves: with the close button's fade, by a restart,
    // telling the launcher command.
    struct QuitAsk {
        bool fade = false;
        bool restart = false;
        int command = 0;
    };
    // Every way out: the first ask commits the typed text of the focused
    // box, closes the message boxes open and starts the quit; later ones
    // join it. The quit waits, under the veil, until the unit holds every
    // edit (one time limit for the whole quit; a lost link or the limit
    // ends the wait for good, and is told with the link stopped), fades
    // for the close button (an edit made meanwhile is waited for at the
    // fade's end), then stores the window state, drops the device claim,
    // stops the link, tells the launcher and leaves the event loop, or
    // starts the program again.
    void askQuit(QuitAsk ask);
    // The quit's next step: the wait, the fade, the way out.
    void proceedQuit();
    void onUnsentWaitEnded(UnsentWritesWatch::End end);
    void startCloseFade();
    // A move or resize the window manager ran for us has ended.
    void endSystemMoveResize();
    bool handToManager(Qt::Edges edges);
    // The manager's end of a move or resize, read from the pointer events
    // the application gets afterwards (the filter's share).
    void watchManagerMoveResize(const QEvent *event);
    // The window moved off a screen that went away.
    void leaveRemovedScreen();
    // After a screen change or a cancelled restart: top band and close button on the screen.
    void keepTopBandAndCloseButtonOnScreen();

    MixerForm *m_mixerPage = nullptr;
    EQForm *m_outputEqPage = nullptr;
    DelayForm *m_delayPage = nullptr;
    EQGlobalForm *m_wholeUnitEqPage = nullptr;
    LoadDisplayDlg *m_loadingVeil = nullptr;
    SwichGuiForm *m_themeSwitchOverlay = nullptr;
    InputEQForm *m_inputEqPage = nullptr;
    AdvDlg *m_advancedDialog = nullptr;
    Ui::Zentor *m_ui = nullptr;
    HID_UsbTool m_hidTool;
    DataCommunication *m_worker = nullptr;
    UpgradeProcessDlg *m_upgradeProgressDialog = nullptr;
    SourcePresetDialog *m_sourcePresetDialog = nullptr;
    EncryPwd_Dlg *m_lockDialog = nullptr;
    QLabel *m_lockLabel = nullptr;
    QList<myPushButton *> m_tabButtons;
    QList<NumSpin *> m_focusList;
    QTimer *m_cascadeVersionTimer = nullptr;
    QTimer *m_relinkTimer = nullptr;
    QMovie *m_bridgeMovie = nullptr;
    int m_currentPage = PageOutputEq;
    quint8 m_fileOperationHold = 0;
    bool m_inputPageShownOnce = false;
    // Set at a link's start until its first read-all has ended.
    bool m_firstReadPending = false;
    quint8 m_upgradeStarted = 0;
    QByteArray m_firmwareData;
    qint64 m_firmwareFileSize = 0;

    QPoint m_pressGlobalPos;
    QPoint m_windowPosAtPress;
    QRect m_normalGeometry;
    bool m_dragging = false;
    bool m_edgeResizing = false;
    bool m_maximised = false;
    int m_restoreOffsetX = 0;
    int m_resizeEdge = 8;
    // The restart question is open (the box runs modally in showMsgBox).
    bool m_restartQuestion = false;
    QScreen *m_currentScreen = nullptr;
    QRect m_screenRect;
    int m_dragStartScreenIndex = 0;
    QList<QScreen *> m_screens;
    QTimer *m_MSGTimer = nullptr;
    int m_screenDpi = 0;
    int m_screenIndex = 0;
    bool m_displayChanged = false;
    bool m_startupSettled = false;
    bool m_ManualChanged = false;
    // The window manager moves or resizes the window for us.
    bool m_systemMoveResize = false;
    ManagerMoveResize m_managerMoveResize;
    // Where the pointer held the window when the manager took the move, and
    // both as the restart timer last saw them.
    QPoint m_managerGrip;
    QPoint m_managerLastPointer;
    QPoint m_managerLastPos;

    QPropertyAnimation *m_fade = nullptr;
    bool m_closing = false;
    UnsentWritesWatch *m_unsentWatch = nullptr;
    bool m_quitAsked = false;
    QuitAsk m_quitAsk;
    // Since the quit was asked: its wait's time limit counts from there.
    QElapsedTimer m_quitClock;
    // What the quit's stop of the link left unsent.
    int m_unsentAtStop = 0;
    // A quit asked for while the firmware is being written, or -1.
    int m_heldQuitCommand = -1;
    QuitSequence m_quit;
};

// The one main window (g_mainWindow), or null while there is none.
Zentor *mainWindow();
