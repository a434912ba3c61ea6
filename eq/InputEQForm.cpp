/*
 * Runs the input equaliser page: the response curve, a row of band strips, a row of input strips
 * and the command buttons, centred on the input in g_currentInputChannel. Signals from the curve
 * and band strips arrive in slots that select the band, redraw the curve and update the bypass and
 * undo buttons. A band has an index in the image and a position in the sorted row, and EqBandRow
 * converts between the two. Frequency edits start a timer that sorts the row once they pause.
 * Changing the input, undo and redo all end in reloadFromRecord, which binds the strips again.
 */
#include "eq/InputEQForm.h"

#include "ui_InputEQForm.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "channels/Channel_InLineDlg.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DiagnosticLog.h"
#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "dialogs/AdvDlg.h"
#include "eq/BandCaptionColumn.h"
#include "eq/CCFStatic.h"
#include "eq/EqBandRow.h"
#include "eq/EqChannelRow.h"
#include "eq/EqPageCommands.h"
#include "eq/InEQControls.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

// Set by the constructor and cleared by the destructor, so it is null while no page exists.
InputEQForm *g_inputEqPage = nullptr;

namespace {

constexpr int kResortMs = 300;
constexpr int kBandCount = kInputEqBands;
constexpr int kInputKind = CCFStatic::kInputMode; // the kind argument of hasEqGain for inputs

// Clamps the global index so that it can be used on the image and strip arrays: -1 gives 0, and
// kInputCount gives kInputCount - 1.
int currentInput()
{
    return qBound(0, g_currentInputChannel, kInputCount - 1);
}

// Called after edits that may alter Q values shown in the advanced dialog. Does nothing while the
// main window or the dialog does not exist.
void refreshAdvancedQ()
{
    if (Zentor *w = mainWindow())
        if (w->advancedDialog())
            w->advancedDialog()->refreshInputQValue();
}

void updateFocusList()
{
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

} // namespace

InputEQForm::InputEQForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InputEQForm)
{
    ui->setupUi(this);

    // 1. page state
    m_geqMode = 0;
    m_bypassPossible = 0;
    m_selectedStripPos = 0;
    m_selectedBand = 0;
    g_inputEqPage = this;

    // 2. volume panel without the delay-unit selector
    ui->widget_maingain->setPageKind(1);

    // 3. the curve
    CCFStatic *map = ui->QInputEQ_Map;
    map->applyThemeColours();
    retargetCurve();
    // These lambdas look up m_resortTimer when a signal arrives, and the timer is created in step
    // 9, so no frequency change may be signalled before the constructor has got that far.
    connect(map, &CCFStatic::eqChanged, this, [this](int item, bool flag) { SLOT_UpdateEQData(item, flag); });
    connect(map, &CCFStatic::freqChanged, this, [this] { m_resortTimer->start(kResortMs); });
    // Lets eventFilter see the curve's resize events and fit the plot to the new size.
    map->installEventFilter(this);

    // 4. command buttons
    applyButtonImages();
    applyButtonTexts();
    ui->QBtn_undo->setTextLeftMargin(15);
    ui->QBtn_redo->setTextLeftMargin(15);
    connect(ui->QBtn_GEQPEQ, &QPushButton::clicked, this, &InputEQForm::Slot_GEQPEQ_clicked);

    // 5., 6. band row and strip row
    buildBandRow();
    buildStripRow();

    // 7. fixed sizes
    ui->widget_maingain->setFixedWidth(scaled(260));
    ui->widget_InputEQ->setFixedHeight(scaled(470));

    // 8. the strip row starts at its left end once the layout has settled
    QTimer::singleShot(5000, this, [this] { ui->scrollArea->horizontalScrollBar()->setValue(0); });

    // 9. re-sort 300 ms after the last frequency change
    m_resortTimer = new QTimer(this);
    // Every start() begins the wait anew, so changes at 0 and 200 ms lead to one sort at 500 ms.
    // Waiting keeps the strips from changing places while a frequency is still being turned.
    connect(m_resortTimer, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default; without the stop the page would sort and take the focus
        // every 300 ms.
        m_resortTimer->stop();
        sortBandsByFrequency(currentInput(), false);
        // Refocusing lets the user go on editing the same band after its strip has moved.
        reloadBands(true);
    });
}

InputEQForm::~InputEQForm()
{
    // Cleared only if it still points here, so that a page created later keeps its registration.
    if (g_inputEqPage == this)
        g_inputEqPage = nullptr;
    delete ui;
}

// Creates the band strips from left to right and connects them to the page. Band i starts at
// position i; reloadFromRecord later assigns the bands in sorted order.
void InputEQForm::buildBandRow()
{
    auto *row = new QHBoxLayout(ui->widget_InputEQ);
    row->setMargin(0);
    row->setSpacing(3);
    row->setContentsMargins(0, 6, 6, 0);
    row->addWidget(ui->widget_Ineqtxt);
    for (int i = 0; i < kBandCount; ++i) {
        auto *strip = new InEQControls(ui->widget_InputEQ);
        strip->setBand(i, i);
        strip->setSliderDisabledColor(g_themeIndex == 1 ? QStringLiteral("#eaeaea") : QStringLiteral("#2e2e2e"));
        strip->show();
        row->addWidget(strip);
        m_bandStrips[i] = strip;
        // A lambda, because the slot takes a second parameter that the signal does not carry; its
        // default value applies here.
        connect(strip, &InEQControls::eqChanged, this, [this](int band) { SLOT_UpdateEQData(band); });
        connect(strip, &InEQControls::clearLastBGCol, this, &InputEQForm::SLOT_ClearLastEQCtlBGCol);
        connect(strip, &InEQControls::submit_DB_Changed, this, &InputEQForm::SLOT_CheckEQByPass);
        connect(strip, &InEQControls::updateEQMap, this, &InputEQForm::SLOT_UpdateEQData2);
        connect(strip, &InEQControls::freqChanged, this, [this] { m_resortTimer->start(kResortMs); });
    }
    // Built after the loop because it takes the first strip as an argument.
    new BandCaptionColumn(ui->verticalLayout_2,
                          {ui->EQ_Number_Title, ui->EQ_dB_Title, ui->EQ_Freq_Title, ui->EQ_Q_Title, ui->EQ_Bypass_Title,
                            ui->EQ_Allpass_Title},
                          m_bandStrips[0], this);
}

// Creates one strip per input inside the scroll area. The layout follows the display order while
// m_inputStrips is indexed by input number.
void InputEQForm::buildStripRow()
{
    m_stripRow = std::make_unique<EqChannelRow>(ui->scrollArea, this);
    auto *row = new QHBoxLayout(ui->scrollAreaRouteContents);
    row->setMargin(0);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kInputCount; ++i) {
        // i is the place on screen and n the input shown there. The mapping must reach every input
        // exactly once, or an entry of m_inputStrips would stay unset and the loops over that
        // array would use it.
        const int n = mapInputDisplayIndex(i);
        auto *strip = new CH_InRoute(ui->scrollAreaRouteContents);
        m_inputStrips[n] = strip;
        strip->setChannel(n);
        connect(strip, &CH_InRoute::updateEQMap, this, [this] { ui->QInputEQ_Map->refreshCurve(-1); });
        // Remembers where the scroll bar stood at the press; the move handler below measures from
        // that value.
        connect(strip, &CH_InRoute::sig_Pressed, this, [this] {
            m_dragStartValue = ui->scrollArea->horizontalScrollBar()->value();
            setCursor(Qt::ArrowCursor);
        });
        connect(strip, &CH_InRoute::mouseMove, this, [this](int dx) {
            QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
            // dx counts from the press, not from the last move. With a start of 200, dx 50 scrolls
            // to 150, and dx 250 gives -50, which is held at the bar's minimum.
            bar->setValue(qMin(qMax(m_dragStartValue - dx, bar->minimum()), bar->maximum()));
        });
        strip->setVisible(isRegularInput(n));
        row->insertWidget(i, strip);
    }
}

// Acts on the curve's resize alone and still passes each event to the base class, so the curve
// handles it as usual.
bool InputEQForm::eventFilter(QObject *watched, QEvent *event)
{
    // The plot follows the curve widget's size as the layout settles.
    if (watched == ui->QInputEQ_Map && event->type() == QEvent::Resize)
        retargetCurve();
    return QWidget::eventFilter(watched, event);
}

// --- Accessors -------------------------------------------------------------------

MainGain_Dlg *InputEQForm::volumePanel() const { return ui->widget_maingain; }
CCFStatic *InputEQForm::curve() const { return ui->QInputEQ_Map; }
Channel_InLineDlg *InputEQForm::curveRow() const { return ui->QEQLine_Widget; }
QScrollArea *InputEQForm::stripScrollArea() const { return ui->scrollArea; }

// Returns nullptr for a position outside 0 to kBandCount - 1, so callers must test the result.
InEQControls *InputEQForm::bandStrip(int position) const
{
    return position >= 0 && position < kBandCount ? m_bandStrips[position] : nullptr;
}

InEQControls *InputEQForm::stripAt(int position) const
{
    return EqBandRow::stripAt(m_bandStrips, position);
}

bool InputEQForm::scrollAnimationRunning() const
{
    return m_stripRow->scrolling();
}

// --- Current input and reload ------------------------------------------------------

void InputEQForm::setCurrentChannel(int n)
{
    // An input out of range leaves the page as it is. The current input itself is accepted and
    // reloads the page without scrolling.
    if (n < 0 || n >= kInputCount)
        return;
    if (n != g_currentInputChannel)
        Changed_EQScorllBar(n);
    // Must run before g_currentInputChannel changes, as currentInput() still names the strip that
    // loses its selection.
    m_inputStrips[currentInput()]->setChannelSelected(false);
    g_currentInputChannel = n;
    m_inputStrips[n]->setChannelSelected(true);
    stripAt(g_selectedEqBand)->setNumberHighlight(false);
    // Points the curve at the new input before the reload redraws it.
    retargetCurve();
    reloadFromRecord();
}

// Gives the curve its present geometry and the current input. Needed after either of them changes:
// on resize, on a change of input and once at construction.
void InputEQForm::retargetCurve()
{
    m_curveRect = ui->QInputEQ_Map->geometry();
    ui->QInputEQ_Map->setupPlot(m_curveRect, CCFStatic::kInputMode, currentInput());
}

// Rebuilds the page from g_workImage for the current input. Used after a change of input and after
// undo or redo, when any value may differ.
void InputEQForm::reloadFromRecord()
{
    const int n = currentInput();
    m_geqMode = g_workImage.inputs[n].eqMode != 0 ? 1 : 0;
    ui->QBtn_GEQPEQ->setSelected(m_geqMode != 0);
    ui->QInputEQ_Map->setGraphicMode(m_geqMode != 0, false);
    // Sorted before the strips are bound, because bandAt below answers from the sorted order.
    sortBandsByFrequency(n, false);
    for (CH_InRoute *strip : m_inputStrips)
        strip->updateFromImage();
    for (int i = 0; i < kBandCount; ++i) {
        InEQControls *strip = m_bandStrips[i];
        // Input and band are both set before the refresh; otherwise the strip would load values of
        // its former input or band.
        strip->m_channel = n;
        strip->setBand(EqBandRow::bandAt(n, i, false), i);
        strip->refreshFromRecord();
        // With a locked device refreshFromRecord returns before it reaches the control states, so
        // this call is what sets them then.
        strip->setGeqMode(m_geqMode);
    }
    SLOT_CheckEQByPass();
    ui->widget_maingain->updateMainVolume();
    updateUndoButtons();
    // Drawn last, once sorting and binding are finished; -1 names no particular band.
    ui->QInputEQ_Map->refreshCurve(-1);
}

// Binds the strips to the sorted order again, without the full work of reloadFromRecord. With
// refocus the selected band is followed to its new place; without it the keyboard focus stays
// where it is.
void InputEQForm::reloadBands(bool refocus)
{
    const int n = currentInput();
    EqBandRow::rebind(m_bandStrips, n, false);
    updateUndoButtons();
    if (m_selectedBand < 0 || m_selectedBand >= kBandCount)
        return;
    if (!refocus) {
        ui->QInputEQ_Map->refreshCurve(-1);
        return;
    }
    ui->QInputEQ_Map->refreshCurve(m_selectedBand);
    // The selected band keeps its highlight on the strip it moved to.
    const int p = EqBandRow::positionOf(n, m_selectedBand, false);
    // The band index stays while the position changes: if sorting moves band 2 from position 2 to
    // 4, m_selectedBand remains 2 and m_selectedStripPos becomes 4.
    EqBandRow::highlightNumber(m_bandStrips, p);
    m_selectedStripPos = p;
    stripAt(p)->focusFrequencySpin();
}

void InputEQForm::refreshBands()
{
    EqBandRow::refresh(m_bandStrips, ui->QInputEQ_Map);
}

void InputEQForm::refreshMainGain()
{
    ui->widget_maingain->updateMainVolume();
}

void InputEQForm::clearBandSelection()
{
    EqBandRow::clearSelection(m_bandStrips);
}

// --- Band selection and band edits -------------------------------------------------

void InputEQForm::SLOT_Update_EQMap(int mEQ_Num)
{
    ui->QInputEQ_Map->refreshCurve(mEQ_Num);
}

// Keeps the result in m_bypassPossible, which the bypass-all button uses on its next click. It
// therefore has to run after changes to the bands.
void InputEQForm::SLOT_CheckEQByPass()
{
    m_bypassPossible = EqPageCommands::checkBypass(currentInput(), kInputKind, ui->QInputEQ_Map, ui->QBtn_EQ_Bypass);
}

// Makes a band the selected one, on behalf of the curve or a strip. Index and position are stored
// together, because later steps need both: the sort follows the index and SLOT_ClearLastEQCtlBGCol
// uses the position.
void InputEQForm::SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap)
{
    if (mEQ_Num < 0 || mEQ_Num >= kBandCount)
        return;
    m_selectedBand = mEQ_Num;
    const int p = EqBandRow::positionOf(currentInput(), mEQ_Num, false);
    m_selectedStripPos = p;
    SLOT_CheckEQByPass();
    EqBandRow::selectBand(m_bandStrips, ui->QInputEQ_Map, mEQ_Num, p, updateEQMap);
    updateUndoButtons();
}

// The path for gain edits from a strip. It redraws the curve and marks the band's number but
// leaves m_selectedBand and m_selectedStripPos alone, unlike SLOT_UpdateEQData.
void InputEQForm::SLOT_UpdateEQData2(int mEQ_Num)
{
    if (mEQ_Num < 0 || mEQ_Num >= kBandCount)
        return;
    SLOT_CheckEQByPass();
    const int n = currentInput();
    {
        // Frequency and bandwidth follow the band link group whatever the kinds.
        copyInputBandShape(n, mEQ_Num);
    }
    // Redrawn after the copy, so the curve is drawn from the final band values.
    ui->QInputEQ_Map->refreshCurve(mEQ_Num);
    EqBandRow::highlightNumber(m_bandStrips, EqBandRow::positionOf(n, mEQ_Num, false));
    updateUndoButtons();
}

// Runs while m_selectedStripPos still names the strip being left. ClearBGCol(true) pushes the
// input's history, so the undo buttons are updated afterwards.
void InputEQForm::SLOT_ClearLastEQCtlBGCol()
{
    stripAt(m_selectedStripPos)->ClearBGCol(true);
    updateUndoButtons();
}

// --- GEQ/PEQ, reset, bypass all --------------------------------------------------
// No guard is held while a question waits: the nested loop gives the
// application's hold up, so the worker keeps running.

void InputEQForm::Slot_GEQPEQ_clicked()
{
    // The button still shows the old mode, so the wanted one is its opposite. m_geqMode is set
    // ahead of the question, and switchEqMode puts it back if the user declines.
    m_geqMode = ui->QBtn_GEQPEQ->isSelected() ? 0 : 1;
    switchEqMode();
}

void InputEQForm::switchEqMode()
{
    const int mode = m_geqMode;
    const QString text = mode ? tr("确定转为图示均衡？\n（所有设置将会丢失）") : tr("确定转为参量均衡？\n（所有设置将会丢失）");
    if (!showMsgBox(text, MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0)) {
        m_geqMode = mode ? 0 : 1;
        ui->QBtn_GEQPEQ->setSelected(m_geqMode != 0);
        return;
    }
    // Read after the answer, since the event loop behind the question could have let the current
    // input change.
    const int n = currentInput();
    // Written before the strips are refreshed, because they take their colours and enabled
    // controls from the mode in the image.
    g_workImage.inputs[n].eqMode = quint8(mode);
    ui->QInputEQ_Map->setGraphicMode(mode != 0, true);
    sortBandsByFrequency(n, false);
    // Follows the sort and precedes the loop, so the strips load the settled band values.
    settleBandsAfterEqModeSwitch(n, false, mode != 0);
    for (int i = 0; i < kBandCount; ++i) {
        m_bandStrips[i]->setBand(EqBandRow::bandAt(n, i, false), i);
        m_bandStrips[i]->refreshFromRecord();
        m_bandStrips[i]->setGeqMode(mode);
    }
    SLOT_CheckEQByPass();
    ui->QInputEQ_Map->refreshCurve(-1);
    // The keyboard list depends on the mode: collectEditableSpins leaves out frequency and Q in
    // graphic mode.
    updateFocusList();
    ui->QBtn_GEQPEQ->setSelected(mode != 0);
    // Pushed after the mode and bands have changed, so the history entry holds the finished
    // switch; the undo buttons are updated after that.
    pushInputHistory(n);
    updateUndoButtons();
    refreshAdvancedQ();
}

void InputEQForm::on_QBtn_EQ_Reset_clicked()
{
    if (!showMsgBox(tr("确定重置所有均衡？"), MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0))
        return;
    EqPageCommands::holdStatus();
    ui->QInputEQ_Map->resetBands();
    SLOT_CheckEQByPass();
    // Reset bands may have a new order, so they are sorted before reloadBands binds the strips.
    // Passing false leaves the focus where it is.
    sortBandsByFrequency(currentInput(), false);
    reloadBands(false);
    refreshAdvancedQ();
}

void InputEQForm::on_QBtn_EQ_Bypass_clicked()
{
    // Handed to confirmBypassAll so that the shared command can reload this page's strips. Their
    // bands and positions stay, hence a plain refresh without binding.
    const auto refreshStrips = [this] {
        for (InEQControls *strip : m_bandStrips)
            strip->refreshFromRecord();
    };
    if (EqPageCommands::confirmBypassAll(ui->QBtn_EQ_Bypass, m_bypassPossible, tr("确定直通所有均衡?"),
                                         tr("确定恢复所有均衡?"), ui->QInputEQ_Map, refreshStrips))
        updateUndoButtons();
}

// --- Undo and redo ----------------------------------------------------------------

void InputEQForm::on_QBtn_undo_clicked()
{
    stepHistory(false);
}

void InputEQForm::on_QBtn_redo_clicked()
{
    stepHistory(true);
}

void InputEQForm::stepHistory(bool forward)
{
    // A false result means that no step was taken: the page keeps its contents and just the
    // buttons are updated.
    if (!EqPageCommands::stepHistory(false, currentInput(), forward)) {
        qCDebug(lcHarlo) << (forward ? "redo done~~~~~~~~~~~~~~~" : "undo done~~~~~~~~~~~~~~~");
        updateUndoButtons();
        return;
    }
    // Also updates the undo and redo buttons, so this path needs no separate call.
    reloadFromRecord();
    refreshAdvancedQ();
}

void InputEQForm::updateUndoButtons()
{
    EqPageCommands::updateUndoButtons(false, currentInput(), ui->QBtn_undo, ui->QBtn_redo);
}

// --- Strip row --------------------------------------------------------------------

void InputEQForm::Changed_EQScorllBar(int m_routeid)
{
    if (m_routeid < 0 || m_routeid >= kInputCount)
        return;
    // Scrolls the row without selecting the input; setCurrentChannel does both.
    m_stripRow->centreStrip(m_inputStrips[m_routeid]);
}

void InputEQForm::keepCurrentStripInView()
{
    m_stripRow->keepStripInView(m_inputStrips[currentInput()]);
}

bool InputEQForm::wheelScrollChannels(QWheelEvent *e)
{
    return m_stripRow->wheelScroll(e);
}

// Reads the lamp bytes into a clip level for each input strip. Without a cascaded unit it covers
// the first kUnitInputs strips and leaves the others untouched.
void InputEQForm::updateClipLamps()
{
    const int count = g_cascadePresent ? kInputCount : kUnitInputs;
    for (int i = 0; i < count; ++i) {
        // The second unit's bytes start kLampBytesPerUnit further on, and its bits count from 0
        // again: input kUnitInputs uses bit 0 of the second block.
        const quint8 *lamps = g_lampStatus + (i < kUnitInputs ? 0 : kLampBytesPerUnit);
        const int bit = i % kUnitInputs;
        // Joins four bytes with the lowest first, whatever the byte order of the machine: 01 02 00
        // 00 gives 0x0201. Widening to quint32 before the shift keeps the top byte out of the sign
        // bit of an int.
        auto word = [lamps](int at) {
            return quint32(lamps[at]) | quint32(lamps[at + 1]) << 8 | quint32(lamps[at + 2]) << 16
                | quint32(lamps[at + 3]) << 24;
        };
        const bool first = word(4) >> bit & 1;
        const bool second = word(8) >> bit & 1;
        // The second flag counts only together with the first. For bit 3, words of 0x08 and 0x08
        // give level 2, 0x08 and 0 give level 1, and 0 and 0x08 give level 0.
        m_inputStrips[i]->showClipLevel(first && second ? 2 : first ? 1 : 0);
    }
}

// Adapts the page when the cascaded unit appears or goes away. Groups are cleared first, so the
// group buttons refreshed below show what remains.
void InputEQForm::updateChannelButtons()
{
    {
        // Groups of a unit that went away would spread into nothing.
        clearAbsentInputDelayGroups();
    }
    for (int i = kUnitInputs; i < kInputCount; ++i) {
        m_inputStrips[i]->setVisible(isRegularInput(i));
        m_inputStrips[i]->updateGroupButtons();
    }
    ui->QEQLine_Widget->updateVisibleChannels();
    // With a cascade the row scrolls to the end belonging to the unit on show, without changing
    // the selection. Without one, a current input on the absent unit falls back to input 0, which
    // reloads the page.
    if (g_cascadePresent)
        Changed_EQScorllBar(g_showMasterUnit ? 0 : kInputCount - 1);
    else if (g_currentInputChannel >= kUnitInputs)
        setCurrentChannel(0);
}

void InputEQForm::updateDelayUnits()
{
    ui->widget_maingain->updateUnitCombo();
    for (CH_InRoute *strip : m_inputStrips)
        strip->updateDelayUnit();
}

void InputEQForm::updateGroupButtons()
{
    for (CH_InRoute *strip : m_inputStrips)
        strip->updateGroupButtons();
}

// --- Keyboard list ------------------------------------------------------------------

QList<NumSpin *> InputEQForm::collectEditableSpins() const
{
    // The order of this list is the order of keyboard travel: main gain, band gains, then
    // frequencies and Q values by position, and last the channel delays in display order.
    QList<NumSpin *> spins;
    spins << ui->widget_maingain->findChild<NumSpin *>(QStringLiteral("QSP_Gain"));
    int mode;
    quint8 types[kBandCount];
    {
        // Mode and band types are copied once, so the loops below work from a single reading of
        // the image.
        const InputChannelRecord &r = g_workImage.inputs[currentInput()];
        mode = r.eqMode;
        for (int b = 0; b < kBandCount; ++b)
            types[b] = r.bands[b].type;
    }
    // Looks a spin up by its object name in the form. A name that is not found gives nullptr,
    // which is removed at the end.
    auto spinOf = [this](int i, const char *name) {
        return m_bandStrips[i]->findChild<NumSpin *>(QLatin1String(name));
    };
    // Each strip is judged by the band it shows, not by its position.
    for (int i = 0; i < kBandCount; ++i)
        if (types[qBound(0, m_bandStrips[i]->band(), kBandCount - 1)] != BandAllPass)
            spins << spinOf(i, "QSpin_EQDB");
    // Frequency and Q join the list in parametric mode alone; in graphic mode the gains are the
    // only band spins in it.
    if (mode == 0) {
        for (int i = 0; i < kBandCount; ++i)
            spins << spinOf(i, "QSpin_Freq");
        for (int i = 0; i < kBandCount; ++i)
            spins << spinOf(i, "QSpin_EQBW");
    }
    for (int i = 0; i < kInputCount; ++i) {
        CH_InRoute *strip = m_inputStrips[mapInputDisplayIndex(i)];
        // isHidden() tells whether the strip itself was hidden, so absent inputs are skipped while
        // the list still comes out right when the whole page is not on screen.
        if (!strip->isHidden())
            spins << strip->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Delay"));
    }
    // Callers can use the entries without testing them for null.
    spins.removeAll(nullptr);
    return spins;
}

// --- Theme and texts ----------------------------------------------------------------

void InputEQForm::applyTheme()
{
    ui->QInputEQ_Map->applyThemeColours();
    ui->QEQLine_Widget->applyTheme();
    applyButtonImages();
    ui->widget_maingain->applyTheme();
    for (InEQControls *strip : m_bandStrips) {
        strip->applyTheme();
        // Applied after the theme, so that enabled states and spin colours match the current mode
        // again.
        strip->setGeqMode(m_geqMode);
    }
    for (CH_InRoute *strip : m_inputStrips)
        strip->applyTheme();
}

void InputEQForm::applyButtonImages()
{
    EqPageCommands::applyButtonImages(ui->QBtn_EQ_Reset, ui->QBtn_EQ_Bypass, ui->QBtn_GEQPEQ, ui->QBtn_undo,
                                      ui->QBtn_redo);
}

// Sets the texts that the program supplies itself. The mode button receives two, parametric first
// and graphic second; the other buttons receive one.
void InputEQForm::applyButtonTexts()
{
    ui->QBtn_EQ_Bypass->setTexts(tr("直通均衡"));
    ui->QBtn_EQ_Reset->setTexts(tr("重置EQ"));
    ui->QBtn_GEQPEQ->setTexts(tr("参量均衡"), tr("图示均衡"));
    ui->QBtn_undo->setTexts(tr("撤消"));
    ui->QBtn_redo->setTexts(tr("还原"));
}

void InputEQForm::retranslate()
{
    // Comes first because it writes the form's own texts again; texts set by code must follow, or
    // they would be overwritten.
    ui->retranslateUi(this);
    SLOT_CheckEQByPass();
    applyButtonTexts();
    ui->widget_maingain->retranslate();
    ui->QEQLine_Widget->retranslateTexts();
    for (CH_InRoute *strip : m_inputStrips)
        strip->retranslateTexts();
}
