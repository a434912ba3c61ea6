// The main window's application-wide key and wheel filter: arrows, Tab and
// Return over the focus list, steps of the focused box or slider. Nothing
// under the loading veil takes a key or the wheel.

#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/ShellGlobals.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/EQForm.h"
#include "eq/InputEQForm.h"
#include "pages/DelayOFFDlg.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/SpinNavigation.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

namespace {

// Qt's file dialogs stand in for the desktop's own, which the program's keys
// never reach: in them Return opens or saves a typed path and Escape cancels.
// Their completer list is a parentless popup whose focus proxy is the name field.
bool fileDialogIsActive()
{
    QWidget *w = QApplication::activePopupWidget();
    if (!w)
        w = QApplication::activeWindow();
    if (w && w->focusProxy())
        w = w->focusProxy();
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<QFileDialog *>(w))
            return true;
    }
    return false;
}

} // namespace

bool Zentor::heldUnderVeil(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && m_loadingVeil && m_loadingVeil->holdsInput() && widget->window() == this;
}

void Zentor::dropAutoDefault(QObject *watched)
{
    // Return and Enter never reach a button of this window (handleKeyPress
    // takes them), yet each focus change of an auto-default button makes the
    // dialog search the whole window for its default button, twice a click.
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && button->autoDefault() && button->window() == this)
        button->setAutoDefault(false);
}

bool Zentor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    watchManagerMoveResize(event);
    if (type == QEvent::FocusIn)
        dropAutoDefault(watched);
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::Wheel)
        && heldUnderVeil(watched)) {
        // A taken override keeps Ctrl+O and Ctrl+S from firing; the key
        // itself then ends here too.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress) {
        if (!fileDialogIsActive() && handleKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (type == QEvent::Wheel) {
        if (handleWheel(static_cast<QWheelEvent *>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Zentor::handleKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab && m_currentPage != PageMixer && !g_deviceLocked) {
        // What the user typed belongs to the output shown before the step.
        QPointer<NumSpin> spin = focusedSpin();
        if (spin)
            spin->commitTypedText();
        m_outputEqPage->setCurrentChannel(m_outputEqPage->nextShownChannel());
        selectFocusedText({spin});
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
    if (m_currentPage == PageInputEq && m_inputEqPage->wheelScrollChannels(event))
        return true;
    if (m_currentPage == PageOutputEq && m_outputEqPage->wheelScrollChannels(event))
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
