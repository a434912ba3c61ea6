// The main window's frame: painting and window events, the frameless drag
// and resize, its geometry and the screens it may stand on.

#include "app/Zentor.h"
#include "app/ThemeManager.h"
#include "ui_Zentor.h"

#include "app/FrameGeometry.h"
#include "app/LauncherLink.h"
#include "app/SwichGuiForm.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/MessageHelper.h"
#include "device/SettingsStore.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QMsgBox.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "pages/DelayForm.h"
#include "pages/MixerForm.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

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

} // namespace

void Zentor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    if (g_themeIndex == 0) {
        painter.fillRect(rect(), windowBodyColour());
        return;
    }
    const int band = m_ui->widget_topnav->geometry().bottom() + int(6 * g_uiScale);
    painter.fillRect(QRect(0, 0, width(), band), QColor("#000000"));
    painter.fillRect(QRect(0, band, width(), height() - band), windowBodyColour());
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
    placeLoadingVeil();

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
        handToManager(qtEdges(m_resizeEdge));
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
    if (event->buttons() == Qt::LeftButton && handToManager(Qt::Edges()))
        return;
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

bool Zentor::handToManager(Qt::Edges edges)
{
    if (!windowHandle() || !m_managerMoveResize || !m_managerMoveResize(windowHandle(), edges))
        return false;
    m_systemMoveResize = true;
    // The manager keeps the pointer where it is on the window while it moves it.
    m_managerLastPointer = QCursor::pos();
    m_managerLastPos = pos();
    m_managerGrip = m_managerLastPointer - m_managerLastPos;
    return true;
}

void Zentor::watchManagerMoveResize(const QEvent *event)
{
    if (!m_systemMoveResize)
        return;
    // The manager's release never reaches us, and Qt goes on reporting the
    // left button held until the next press and release: those, or a move
    // without it, come only once the manager has let the pointer go.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        endSystemMoveResize();
        break;
    case QEvent::MouseMove:
        if (!(static_cast<const QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            endSystemMoveResize();
        break;
    default:
        break;
    }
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
    m_managerMoveResize = [](QWindow *window, Qt::Edges edges) {
        return edges ? window->startSystemResize(edges) : window->startSystemMove();
    };
    m_ManualChanged = false;
    m_displayChanged = false;
    m_startupSettled = false;
    setMouseTracking(true);

    m_screens = QGuiApplication::screens();
    for (QScreen *screen : qAsConst(m_screens))
        watchScreen(screen);

    const int chosen = chooseScreenIndex(SettingsStore(g_keySetting).readInt(g_keyLastScreen, 0), m_screens.size(),
                                         m_screens.indexOf(QGuiApplication::primaryScreen()));
    m_currentScreen = chosen >= 0 ? m_screens.at(chosen) : nullptr;

    winId(); // the native window, so it can be put on the screen
    QWindow *window = windowHandle();
    if (window && m_currentScreen) {
        window->setScreen(m_currentScreen);
        const QByteArray stored = SettingsStore(g_keySetting).settings().value(g_keyGeometry).toByteArray();
        // A stored geometry that does not restore counts as none.
        if (!stored.isEmpty() && restoreGeometry(stored)) {
            // Where it was saved, also right under the top of the screen.
            const QRect saved = FrameGeometry::savedGeometry(stored);
            if (saved.isValid())
                setOwnGeometry(saved);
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
    const int index = m_screens.indexOf(screen);
    if (index < 0)
        return;
    disconnect(screen, nullptr, this, nullptr);
    m_screens.removeAt(index);
    // The screens after it move up the list.
    if (m_screenIndex > index)
        --m_screenIndex;
    if (m_dragStartScreenIndex > index)
        --m_dragStartScreenIndex;
    else if (m_dragStartScreenIndex == index)
        m_dragStartScreenIndex = -1;
    if (m_currentScreen != screen)
        return;
    m_currentScreen = nullptr;
    // Not the end of a drag: a remaining screen where the last drag began
    // must not skip the restart question.
    m_dragStartScreenIndex = -1;
    // Without a window manager nothing else moves the window; the change of
    // screen its new place brings asks the restart question as any does.
    leaveRemovedScreen();
}

void Zentor::leaveRemovedScreen()
{
    QList<QRect> areas;
    for (QScreen *screen : qAsConst(m_screens))
        areas << screen->availableGeometry();
    const int to = FrameGeometry::areaTakingWindow(geometry(), areas);
    if (to < 0)
        return;
    const QRect area = areas.at(to);
    if (m_maximised) {
        m_normalGeometry = FrameGeometry::placedOn(m_normalGeometry, area);
        // No smaller than the design size, it cannot fill a smaller screen.
        if (area.width() >= minimumWidth() && area.height() >= minimumHeight()) {
            setOwnGeometry(area);
            return;
        }
        m_maximised = false;
        setMaximiseButton(false);
        setOwnGeometry(m_normalGeometry);
        return;
    }
    setOwnGeometry(FrameGeometry::placedOn(geometry(), area));
}

void Zentor::keepTopBandAndCloseButtonOnScreen()
{
    // A maximised window larger than its screen is moved as any other.
    if (!m_currentScreen || (m_maximised && currentAvailableGeometry().contains(geometry())))
        return;
    const QPoint at = FrameGeometry::topBandAndCloseButtonOn(geometry(), currentAvailableGeometry(), g_uiScale);
    if (at != pos())
        move(at);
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
    QTimer::singleShot(300, this, [this] {
        resetGeometry();
        keepTopBandAndCloseButtonOnScreen();
    });
    m_displayChanged = true;
    onDisplayChanged();
}

void Zentor::onDisplayChanged()
{
    if (m_restartQuestion) {
        // It may stand on a screen that is gone: the next one is asked on
        // the window's screen as it is now.
        closeRestartQuestion();
        if (m_displayChanged)
            QTimer::singleShot(1000, this, [this] { m_displayChanged = true; });
    }
    if (isVisible())
        m_MSGTimer->start(1500);
}

QString Zentor::restartQuestionText()
{
    return tr("监测到分辨率改变，是否重启软件以适应当前分辨率？");
}

void Zentor::closeRestartQuestion()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *box = qobject_cast<QMsgBox *>(window);
        if (box && box->isVisible() && box->text() == restartQuestionText())
            box->close();
    }
}

void Zentor::askRestartForDisplay()
{
    if (m_systemMoveResize && m_dragging) {
        const QPoint pointer = QCursor::pos();
        if (FrameGeometry::managerMoveOver(m_managerGrip, pointer, pos(), m_managerLastPointer, m_managerLastPos))
            endSystemMoveResize();
        m_managerLastPointer = pointer;
        m_managerLastPos = pos();
    }
    // Not during a drag, and never a second question over an open one.
    if (m_dragging || m_restartQuestion)
        return;
    m_MSGTimer->stop();
    if (!m_displayChanged)
        return;
    m_restartQuestion = true;
    // On the screen that changed, not on the one under the pointer.
    const bool restart = showMsgBoxOn(m_screenRect, restartQuestionText(),
                                      MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0) == 1;
    m_restartQuestion = false;
    m_displayChanged = false;
    if (restart)
        restartForDisplay();
    else
        keepTopBandAndCloseButtonOnScreen(); // the scale stays, maybe too large for this screen
}
