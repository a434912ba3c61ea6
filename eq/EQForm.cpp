/*
 * Builds the output equaliser page and keeps its views in step: curve, crossover panels, output
 * strips, band strips and volume panel. They share g_currentOutputChannel and that output's record
 * in g_workImage. An edit in one view arrives here as a signal, and the slot refreshes the others,
 * the bypass state and the undo buttons. Band strips are ordered by frequency, so a band's index
 * and its strip position differ and are translated through EqBandRow. A frequency change starts a
 * timer that re-sorts once the changes pause, while a change of output goes through
 * setCurrentChannel, which rebinds curve and strips.
 */
#include "eq/EQForm.h"

#include "ui_EQForm.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "channels/Channel_LineDlg.h"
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
#include "eq/HLP_Dlg.h"
#include "eq/OutEQControls.h"
#include "eq/XOverDlg.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"
#include "widgets/LayoutTimer.h"

#include <QFontMetrics>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

// Set by the constructor and cleared by the destructor, so users must expect null while no page
// exists.
EQForm *g_outputEqPage = nullptr;

namespace {

// Starting a running QTimer restarts it, so a drag that reports changes every 50 ms sorts once,
// 300 ms after its last report, and the strips do not change places under the pointer.
constexpr int kResortMs = 300;
constexpr int kBridgeButtonWidth = 38;
// Tall enough for the slope box (46 high at y 230) with its lower border.
constexpr int kCrossoverPanelHeight = 280;
constexpr int kBandCount = kOutputEqBands;

// Bounds the global before it is used as an array index: -1 gives output 0 and a value past the
// end gives the last output.
int currentOutput()
{
    return qBound(0, g_currentOutputChannel, kOutputCount - 1);
}


// The dialog shows Q values of its own, so bulk changes of the bands have to be passed on to it;
// without a main window or dialog there is nothing to do.
void refreshAdvancedQ()
{
    if (Zentor *w = mainWindow())
        if (w->advancedDialog())
            w->advancedDialog()->refreshOutputQValue();
}

void updateFocusList()
{
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

} // namespace

// The order of the steps matters. The timer exists before the signals that start it, the bridge
// buttons before the strips that are stacked around them, and the panels before the routing layout
// that takes them in.
EQForm::EQForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EQForm)
{
    g_outputEqPage = this;
    m_resortTimer = new QTimer(this);
    ui->setupUi(this);

    // 1. page state
    m_bypassPossible = 0;
    m_geqMode = 0;
    m_selectedStripPos = 0;
    m_selectedBand = 0;

    // 2., 3. the curve
    CCFStatic *map = ui->QOutputEQ_Map;
    map->applyThemeColours();
    m_curveRect = map->geometry();
    map->setupPlot(m_curveRect, CCFStatic::kOutputMode, g_currentOutputChannel);
    // The curve reports bands and crossovers through one signal; SLOT_UpdateEQData tells them
    // apart by the item number.
    connect(map, &CCFStatic::eqChanged, this, [this](int item, bool flag) { SLOT_UpdateEQData(item, flag); });
    connect(map, &CCFStatic::freqChanged, this, [this] { m_resortTimer->start(kResortMs); });
    // The filter catches resizes of the curve widget, whose plot size has to be set again each
    // time.
    map->installEventFilter(this);

    // 4. bridge buttons float over the strip row
    for (int i = 0; i < kBridgePairStartCount; ++i) {
        // The buttons share the strips' parent but are not added to its layout, so they scroll
        // with the strips and are placed by hand.
        auto *b = new myPushButton(ui->scrollAreaWidgetContents);
        b->setObjectName(QStringLiteral("QBtn_PBTL_%1").arg(i));
        b->setTexts(tr("并接"), QString());
        b->setFontPixelSize(13);
        // Holds the first output of the pair; updateChannelButtons writes it again when the pairs
        // may have changed.
        b->m_value = g_bridgePairStarts[i];
        connect(b, &QPushButton::clicked, this, &EQForm::Slot_PBLT_Clicked);
        m_bridgeButtons[i] = b;
    }

    // 5., 6. command buttons
    applyButtonImages();
    ui->QBtn_EQ_Bypass->setTexts(tr("直通均衡"));
    ui->QBtn_GEQPEQ->setTexts(tr("参量均衡"), tr("图示均衡"));
    connect(ui->QBtn_GEQPEQ, &QPushButton::clicked, this, &EQForm::Slot_GEQPEQ_clicked);
    ui->QBtn_undo->setTexts(tr("撤消"));
    ui->QBtn_undo->setTextLeftMargin(15);
    ui->QBtn_redo->setTexts(tr("还原"));
    ui->QBtn_redo->setTextLeftMargin(15);

    // 7. crossover panels
    m_highPassPanel = new HLP_Dlg(ui->widget_hlp);
    m_highPassPanel->setGeometry(15, 80, 160, kCrossoverPanelHeight);
    m_highPassPanel->setSide(true);
    m_highPassPanel->show();
    m_lowPassPanel = new HLP_Dlg(ui->widget_hlp);
    m_lowPassPanel->setGeometry(185, 80, 160, kCrossoverPanelHeight);
    m_lowPassPanel->setSide(false);
    m_lowPassPanel->show();
    for (HLP_Dlg *panel : {m_highPassPanel, m_lowPassPanel})
        connect(panel, &HLP_Dlg::hlpChanged, this, [this](int item) { SLOT_Update_EQMap(item); });

    // 8. volume panel
    m_volumePanel = new MainGain_Dlg(ui->widget_route);
    m_volumePanel->setObjectName(QStringLiteral("widget_maingain"));
    m_volumePanel->show();

    // 9., 10. strip row and the routing row's layout
    buildStripRow();
    // The crossover panels and the volume panel have stretch 0, so spare width goes to the scroll
    // area with the strips.
    auto *route = new QHBoxLayout(ui->widget_route);
    route->setMargin(0);
    route->setSpacing(0);
    route->setContentsMargins(0, 0, 0, 0);
    route->addWidget(ui->widget_hlp, 0);
    route->addWidget(ui->scrollArea, 8);
    route->addWidget(m_volumePanel, 0);

    // 11., 12. band row and visibility row
    buildBandRow();
    connect(ui->QEQLine_Widget, &Channel_LineDlg::updateEQMap, this, [this] { SLOT_Update_EQMap(); });

    // 13. re-sort 300 ms after the last frequency change
    connect(m_resortTimer, &QTimer::timeout, this, [this] {
        // The timer repeats by default; stopping it here makes it fire once for a burst of
        // changes.
        m_resortTimer->stop();
        // Sort first, then rebind the strips to the new order, then rebuild the Tab list from the
        // strips. In another order the later steps would work with stale positions.
        sortBandsByFrequency(currentOutput(), true);
        reloadBands(true);
        updateFocusList(); // the band types changed strips
    });

    // 14., 15.
    applyFixedSizes();
    updateChannelButtons();
    // The geometry is not final while the constructor runs. The sizes are read again after 500 ms
    // and the whole curve is drawn after 1000 ms, when that plot is in place.
    LayoutTimer::singleShot(500, this, [this] { updateLayout(); });
    LayoutTimer::singleShot(1000, this, [this] { ui->QOutputEQ_Map->refreshCurve(-1); });
}

EQForm::~EQForm()
{
    // The pointer is cleared only if it still names this page, so a page created in the meantime
    // stays reachable.
    if (g_outputEqPage == this)
        g_outputEqPage = nullptr;
    // Frees the Ui struct alone; the widgets belong to their Qt parents.
    delete ui;
}

// Creates a strip for each output, shown or not, so m_outputStrips can be indexed by output
// number; visibility is settled later in updateChannelButtons.
void EQForm::buildStripRow()
{
    // The strips leave a gap above their clip rows: the page shows there,
    // not the default light palette.
    ui->scrollArea->viewport()->setAutoFillBackground(false);
    ui->scrollAreaWidgetContents->setAutoFillBackground(false);
    m_stripRow = std::make_unique<EqChannelRow>(ui->scrollArea, this);
    auto *row = new QHBoxLayout(ui->scrollAreaWidgetContents);
    row->setMargin(0);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (int j = 0; j < kOutputCount; ++j) {
        auto *strip = new CH_OutRoute(ui->scrollAreaWidgetContents);
        strip->setChannel(j);
        // The minimum width keeps the layout from squeezing the strips, which makes the row wider
        // than its view and so scrollable.
        strip->setMinimumWidth(scaled(220));
        strip->show();
        row->addWidget(strip);
        m_outputStrips[j] = strip;
        // A bridge button stands on its partner strip's edge wherever the
        // row's layout moves that strip (strips shown or hidden, a second
        // unit found).
        strip->installEventFilter(this);
        connect(strip, &CH_OutRoute::updateEQMap, this, [this] { SLOT_Update_EQMap(-1); });
        // Dragging a strip scrolls the row. The bar's value at the press is kept and the distance
        // moved is subtracted from it: from 200, a move of 30 to the right gives 170, so the
        // content follows the pointer.
        connect(strip, &CH_OutRoute::sig_Pressed, this, [this] {
            m_dragStartValue = ui->scrollArea->horizontalScrollBar()->value();
            setCursor(Qt::ArrowCursor);
        });
        connect(strip, &CH_OutRoute::mouseMove, this, [this](int dx) {
            QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
            bar->setValue(qBound(bar->minimum(), m_dragStartValue - dx, bar->maximum()));
        });
    }
    // Siblings created later lie on top in Qt. The strips came after the buttons and would cover
    // them.
    for (myPushButton *b : m_bridgeButtons)
        b->raise();
}

void EQForm::buildBandRow()
{
    auto *row = new QHBoxLayout(ui->QMainEQ_Child);
    row->setMargin(0);
    row->setSpacing(12);
    row->setContentsMargins(10, 0, 0, 0);
    for (int j = 0; j < kBandCount; ++j) {
        auto *strip = new OutEQControls(ui->QMainEQ_Child);
        // Band and position start out equal; after the first sort reloadFromRecord and reloadBands
        // give the strips their real bands.
        strip->setBand(j, j);
        strip->setSliderDisabledColor(g_themeIndex != 0 ? QStringLiteral("#e0e0e0") : QStringLiteral("#141414"));
        strip->show();
        strip->setFixedWidth(scaled(88));
        strip->setAllpassHidden(false);
        row->addWidget(strip);
        m_bandStrips[j] = strip;
        connect(strip, &OutEQControls::eqChanged, this, [this](int band) { SLOT_UpdateEQData(band); });
        connect(strip, &OutEQControls::clearLastBGCol, this, &EQForm::SLOT_ClearLastEQCtlBGCol);
        connect(strip, &OutEQControls::submit_DB_Changed, this, &EQForm::SLOT_CheckEQByPass);
        connect(strip, &OutEQControls::updateEQMap, this, &EQForm::SLOT_UpdateEQData2);
        connect(strip, &OutEQControls::freqChanged, this, [this] { m_resortTimer->start(kResortMs); });
    }
    // Not leaked: the page is passed as its last argument and the strip at position 0 serves as
    // its reference for the rows.
    new BandCaptionColumn(ui->verticalLayout,
                          {ui->EQ_Number_Title, ui->EQ_dB_Title, ui->EQ_Freq_Title, ui->EQ_Q_Title, ui->EQ_Bypass_Title,
                            ui->EQ_Allpass_Title},
                          m_bandStrips[0], this);
}

void EQForm::applyFixedSizes()
{
    ui->widget_hlp_title->setFixedSize(scaled(294), scaled(44));
    ui->widget_route->setFixedHeight(scaled(370));
    ui->QMainEQ_Child->setFixedHeight(scaled(370));
    m_volumePanel->setFixedWidth(scaled(260));
    ui->label_space->setFixedWidth(scaled(210));
    ui->QOutputEQ_Map->setupPlot(ui->QOutputEQ_Map->geometry(), CCFStatic::kOutputMode, g_currentOutputChannel);
}

// Follows geometry that the layouts change on their own. The event is passed on to the base class
// in either case, so the watched widgets still handle it.
bool EQForm::eventFilter(QObject *watched, QEvent *event)
{
    // The plot follows the curve widget's size as the layout settles.
    if (watched == ui->QOutputEQ_Map && event->type() == QEvent::Resize) {
        m_curveRect = ui->QOutputEQ_Map->geometry();
        ui->QOutputEQ_Map->setupPlot(m_curveRect, CCFStatic::kOutputMode, currentOutput());
    } else if (event->type() == QEvent::Move) {
        // A move of a strip carries along the buttons whose partner strip it is. Moves of other
        // watched widgets match no button.
        for (myPushButton *b : m_bridgeButtons)
            if (b && partnerStrip(b) == watched)
                moveBridgeButton(b);
    }
    return QWidget::eventFilter(watched, event);
}

// --- Accessors -------------------------------------------------------------------

CCFStatic *EQForm::curve() const { return ui->QOutputEQ_Map; }
Channel_LineDlg *EQForm::curveRow() const { return ui->QEQLine_Widget; }
QScrollArea *EQForm::stripScrollArea() const { return ui->scrollArea; }

// Takes a position in the row, not a band index, and gives null outside it.
OutEQControls *EQForm::bandStrip(int position) const
{
    return position >= 0 && position < kBandCount ? m_bandStrips[position] : nullptr;
}

OutEQControls *EQForm::stripAt(int position) const
{
    return EqBandRow::stripAt(m_bandStrips, position);
}

myPushButton *EQForm::bridgeButton(int i) const
{
    return i >= 0 && i < kBridgePairStartCount ? m_bridgeButtons[i] : nullptr;
}

bool EQForm::scrollAnimationRunning() const
{
    return m_stripRow->scrolling();
}

// --- Current output and reload -------------------------------------------------

void EQForm::setCurrentChannel(int output)
{
    // An output out of range is ignored and the current one stays.
    if (output < 0 || output >= kOutputCount)
        return;
    // The old output is read before the global changes, since its strip has to lose the selection
    // and redraw its mark afterwards.
    const int old = currentOutput();
    m_outputStrips[old]->setChannelSelected(false);
    if (g_delayForm)
        g_delayForm->markCurrentChannel(false);
    // Runs while the global still names the old output: the loop skips that strip, which was
    // unselected just above, and clears the others.
    unselectOtherChannels();
    g_currentOutputChannel = output;
    // Comes after the assignment, because the strip finds out from the global that it is no longer
    // current.
    m_outputStrips[old]->refreshCurrentMark();
    m_outputStrips[output]->setChannelSelected(true);
    if (g_delayForm)
        g_delayForm->markCurrentChannel(true);
    selectLinkedChannels();
    stripAt(g_selectedEqBand)->setNumberHighlight(false);
    // The curve is pointed at the new output and drawn here, so reloadFromRecord is told to skip
    // its own redraw.
    retargetCurve();
    reloadFromRecord(true);
    Changed_EQScorllBar(output);
    // Another output has other band types: a stale list would send Tab into
    // a disabled allpass gain spin and stop there.
    updateFocusList();
}

int EQForm::nextShownChannel() const
{
    // A bridged pair's second output is never current: Tab steps over it.
    for (int step = 1; step <= kOutputCount; ++step) {
        // The search wraps: from the last output, step 1 gives output 0. The final step reaches
        // the current output itself, so if it alone qualifies it is returned; if none does, the
        // result is 0.
        const int o = (currentOutput() + step) % kOutputCount;
        if (isChannelShown(o, true) && !isBridged(o, true))
            return o;
    }
    return 0;
}

void EQForm::unselectOtherChannels()
{
    for (CH_OutRoute *strip : m_outputStrips)
        if (strip->channel() != g_currentOutputChannel)
            strip->setChannelSelected(false);
}

void EQForm::retargetCurve()
{
    ui->QOutputEQ_Map->setupPlot(ui->QOutputEQ_Map->geometry(), CCFStatic::kOutputMode, currentOutput());
    ui->QOutputEQ_Map->refreshCurve(-1);
}

// Brings the whole page in line with the current output's record, after a change of output or a
// step through the history. Pass true when the caller has already redrawn the curve.
void EQForm::reloadFromRecord(bool skipRedraw)
{
    const int o = currentOutput();
    m_geqMode = g_workImage.outputs[o].eqMode != 0 ? 1 : 0;
    // Sorted before the loop below, which asks EqBandRow::bandAt which band belongs at each
    // position.
    sortBandsByFrequency(o, true);
    ui->QBtn_GEQPEQ->setSelected(m_geqMode != 0);
    // Sets the lock without a reset; the record's values are to be shown, not replaced.
    ui->QOutputEQ_Map->setGraphicMode(m_geqMode != 0, false);
    for (CH_OutRoute *strip : m_outputStrips) {
        strip->updateFromImage();
        strip->updatePhaseSpin();
    }
    for (int start : g_bridgePairStarts)
        refreshBridgeButton(start);
    // A pair bridged over the current output moved it to the pair's first,
    // and that move reloaded the page: binding the band strips to the old
    // output now would send band edits to the second alone.
    if (currentOutput() != o)
        return;
    for (int i = 0; i < kBandCount; ++i) {
        OutEQControls *strip = m_bandStrips[i];
        // Channel and band are set before refreshFromRecord, which needs both to find the record
        // it shows.
        strip->setChannel(o);
        strip->setBand(EqBandRow::bandAt(o, i, true), i);
        strip->refreshFromRecord();
        strip->setGeqMode(m_geqMode != 0);
    }
    SLOT_CheckEQByPass();
    m_highPassPanel->refresh();
    m_lowPassPanel->refresh();
    m_volumePanel->updateMainVolume();
    updateUndoButtons();
    if (!skipRedraw)
        ui->QOutputEQ_Map->refreshCurve(-1);
}

// Rebinds the strips after a sort. With refocus the selected band is found again at its new
// position, so the user keeps editing the same band; without it the focus stays where it is.
void EQForm::reloadBands(bool refocus)
{
    const int o = currentOutput();
    EqBandRow::rebind(m_bandStrips, o, true);
    updateUndoButtons();
    if (m_selectedBand < 0 || m_selectedBand >= kBandCount)
        return;
    if (!refocus) {
        ui->QOutputEQ_Map->refreshCurve(-1);
        return;
    }
    ui->QOutputEQ_Map->refreshCurve(m_selectedBand);
    // The selection is kept as a band index because a sort can move the band to another strip. A
    // band that goes from position 2 to 5 is highlighted and focused at 5.
    const int p = EqBandRow::positionOf(o, m_selectedBand, true);
    EqBandRow::highlightNumber(m_bandStrips, p);
    m_selectedStripPos = p;
    stripAt(p)->focusFrequencySpin();
}

void EQForm::refreshBands()
{
    EqBandRow::refresh(m_bandStrips, ui->QOutputEQ_Map);
}

void EQForm::clearBandSelection()
{
    EqBandRow::clearSelection(m_bandStrips);
}

// --- Band selection and band edits -------------------------------------------------

void EQForm::SLOT_CheckEQByPass()
{
    // The result is kept for on_QBtn_EQ_Bypass_clicked, so this has to run after an edit that may
    // change whether bypassing is possible.
    m_bypassPossible = EqPageCommands::checkBypass(currentOutput(), kOutputKind, ui->QOutputEQ_Map, ui->QBtn_EQ_Bypass);
}

// Selects the band that was touched in the curve or in a strip. Crossover items carry numbers of
// their own and are handled first: they refresh their panel and leave the band selection alone.
void EQForm::SLOT_UpdateEQData(int band, bool fromStrip)
{
    if (band == HLP_Dlg::kHighPassItem) {
        m_highPassPanel->refresh();
        return;
    }
    if (band == HLP_Dlg::kLowPassItem) {
        m_lowPassPanel->refresh();
        return;
    }
    if (band < 0 || band >= kBandCount)
        return;
    SLOT_CheckEQByPass();
    m_selectedBand = band;
    const int p = EqBandRow::positionOf(currentOutput(), band, true);
    m_selectedStripPos = p;
    EqBandRow::selectBand(m_bandStrips, ui->QOutputEQ_Map, band, p, fromStrip);
    updateUndoButtons();
}

// Follows an edit made in a band strip: copies the band's shape to the linked outputs, redraws its
// curve and marks its strip. Unlike SLOT_UpdateEQData it does not change m_selectedBand.
void EQForm::SLOT_UpdateEQData2(int band)
{
    if (band < 0 || band >= kBandCount)
        return;
    SLOT_CheckEQByPass();
    const int o = currentOutput();
    {
        // Frequency and bandwidth follow the link group whatever the kinds.
        copyOutputBandShape(o, band);
    }
    SLOT_Update_EQMap(band);
    EqBandRow::highlightNumber(m_bandStrips, EqBandRow::positionOf(o, band, true));
    updateUndoButtons();
}

void EQForm::SLOT_Update_EQMap(int item)
{
    // qobject_cast gives null for a null pointer as well as for another class, so a closed dialog
    // needs no separate test.
    if (auto *xover = qobject_cast<XOverDlg *>(g_xoverDialog))
        xover->refreshTable(false);
    ui->QOutputEQ_Map->refreshCurve(item);
    updateUndoButtons(); // a crossover edit may be the first of the output
}

void EQForm::SLOT_ClearLastEQCtlBGCol()
{
    // Uses the position remembered from the last selection, so it must run before a new selection
    // overwrites it.
    stripAt(m_selectedStripPos)->ClearBGCol(true);
    updateUndoButtons();
}

// --- GEQ/PEQ, reset, bypass all --------------------------------------------------

void EQForm::Slot_GEQPEQ_clicked()
{
    // The button's selected state stands for graphic mode, so a selected button asks for
    // parametric mode (0) and an unselected one for graphic mode (1).
    switchEqMode(ui->QBtn_GEQPEQ->isSelected() ? 0 : 1);
}

// Asks first, then changes the mode of the current output, its bridge partner and its link group.
// Nothing in the image is touched before the user agrees.
void EQForm::switchEqMode(int mode)
{
    const int old = m_geqMode;
    // No guard is held while the question waits.
    const QString text = mode ? tr("确定转为图示均衡？\n（所有设置将会丢失）") : tr("确定转为参量均衡？\n（所有设置将会丢失）");
    if (!showMsgBox(text, MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0)) {
        // On cancel the button is set back, so that its caption agrees with the mode that stays in
        // force.
        m_geqMode = old;
        ui->QBtn_GEQPEQ->setSelected(old != 0);
        return;
    }
    const int o = currentOutput();
    m_geqMode = mode;
    // The mode is stored before the bands are reset, sorted and settled, and the copy to the
    // bridge partner follows, so the partner receives the finished bands.
    g_workImage.outputs[o].eqMode = quint8(mode);
    ui->QOutputEQ_Map->setGraphicMode(mode != 0, true);
    sortBandsByFrequency(o, true);
    settleBandsAfterEqModeSwitch(o, true, mode != 0);
    copyToBridgePartner(o);
    // The order may have changed with the reset, so the strips get their bands again before they
    // read the record.
    for (int i = 0; i < kBandCount; ++i) {
        m_bandStrips[i]->setBand(EqBandRow::bandAt(o, i, true), i);
        m_bandStrips[i]->refreshFromRecord();
        m_bandStrips[i]->setGeqMode(mode != 0);
    }
    SLOT_CheckEQByPass();
    {
        // The mode follows the link group whatever the kinds.
        spreadOutputEqMode(o, mode);
    }
    ui->QOutputEQ_Map->refreshCurve(-1);
    updateFocusList();
    ui->QBtn_GEQPEQ->setSelected(mode != 0);
    // Recorded last, so that the entry holds the finished state and not a step on the way.
    pushOutputHistory(o);
    updateUndoButtons();
    refreshAdvancedQ();
}

void EQForm::on_QBtn_EQ_Reset_clicked()
{
    if (showMsgBox(tr("确定重置所有均衡？"), MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0))
        resetEq();
}

// Resets without asking; the question belongs to the button's slot. The reset gives the bands new
// frequencies, so the sort has to follow it and the strips are rebound after that.
void EQForm::resetEq()
{
    EqPageCommands::holdStatus();
    ui->QOutputEQ_Map->resetBands();
    SLOT_CheckEQByPass();
    sortBandsByFrequency(currentOutput(), true);
    // False redraws the whole curve and leaves the keyboard focus alone, as no single band was
    // edited.
    reloadBands(false);
    refreshAdvancedQ();
}

void EQForm::on_QBtn_EQ_Bypass_clicked()
{
    // Handed over so that the strips are read again from within the shared command, which knows
    // nothing of this page's strips.
    const auto refreshStrips = [this] {
        for (OutEQControls *strip : m_bandStrips)
            strip->refreshFromRecord();
    };
    // A refused question leaves the undo buttons as they are; they are updated when the command
    // reports true.
    if (EqPageCommands::confirmBypassAll(ui->QBtn_EQ_Bypass, m_bypassPossible, tr("确定直通所有均衡?"),
                                         tr("确定恢复所有均衡?"), ui->QOutputEQ_Map, refreshStrips))
        updateUndoButtons();
}

// --- Undo and redo ----------------------------------------------------------------

void EQForm::on_QBtn_undo_clicked()
{
    stepHistory(false);
}

void EQForm::on_QBtn_redo_clicked()
{
    stepHistory(true);
}

void EQForm::stepHistory(bool forward)
{
    // False means that no step was taken: the record is unchanged, so the buttons are updated and
    // the reload is spared.
    if (!EqPageCommands::stepHistory(true, currentOutput(), forward)) {
        qCDebug(lcHarlo) << (forward ? "redo done~~~~~~~~~~~~~~~" : "undo done~~~~~~~~~~~~~~~");
        updateUndoButtons();
        return;
    }
    // A step can change any band, the mode and the order, so the whole page is reloaded, with the
    // curve redrawn.
    reloadFromRecord(false);
    refreshAdvancedQ();
}

void EQForm::updateUndoButtons()
{
    EqPageCommands::updateUndoButtons(true, currentOutput(), ui->QBtn_undo, ui->QBtn_redo);
}

// --- Strip row --------------------------------------------------------------------

void EQForm::updateClipLamps()
{
    // Without a second unit its lamp bytes are not read, and its strips keep their last state.
    const int count = g_cascadePresent ? kOutputCount : kUnitOutputs;
    for (int o = 0; o < count; ++o) {
        // The status holds a block for each unit. The bit counts within the unit, so the third
        // output of the second unit uses bit 2 of the second block.
        const quint8 *lamps = g_lampStatus + (o < kUnitOutputs ? 0 : kLampBytesPerUnit);
        const int bit = o % kUnitOutputs;
        // Two 16-bit words, low byte first. With lamps[0] and lamps[2] both 0x04, the output at
        // bit 2 has both flags and shows level 2; the first flag alone gives 1, the second alone
        // 0.
        const int word1 = lamps[0] | lamps[1] << 8;
        const int word2 = lamps[2] | lamps[3] << 8;
        const bool f1 = word1 >> bit & 1;
        const bool f2 = word2 >> bit & 1;
        m_outputStrips[o]->showClipLevel(f1 && f2 ? 2 : f1 ? 1 : 0);
    }
}

bool EQForm::wheelScrollChannels(QWheelEvent *event)
{
    return m_stripRow->wheelScroll(event);
}

// Scrolls no further than the strip row needs, in contrast to Changed_EQScorllBar, which centres
// the strip.
void EQForm::keepCurrentStripInView()
{
    m_stripRow->keepStripInView(m_outputStrips[currentOutput()]);
}

void EQForm::Changed_EQScorllBar(int output)
{
    if (output < 0 || output >= kOutputCount)
        return;
    m_stripRow->centreStrip(m_outputStrips[output]);
}

// Called when the number of units or the choice of shown outputs changes. The scroll area is
// hidden meanwhile, so the strips do not flicker one by one.
void EQForm::updateChannelButtons()
{
    ui->scrollArea->hide();
    for (int i = 0; i < kBridgePairStartCount; ++i)
        m_bridgeButtons[i]->m_value = g_bridgePairStarts[i];
    // Outputs 0 to 9 are not touched here and keep their visibility; from 10 on it depends on
    // isChannelShown.
    for (int o = 10; o < kOutputCount; ++o) {
        m_outputStrips[o]->setVisible(isChannelShown(o, true));
        m_outputStrips[o]->setChannel(o);
    }
    ui->QEQLine_Widget->updateVisibleChannels();
    // With two units the row jumps to the first output of the unit on show: 0 for the master,
    // kUnitOutputs for the other.
    if (g_cascadePresent)
        Changed_EQScorllBar(g_showMasterUnit ? 0 : kUnitOutputs);
    ui->scrollArea->show();
    placeBridgeButtons();
    // Once more after the layout pass (it also re-applies which pairs show);
    // the strips' moves in between are followed by the event filter.
    LayoutTimer::singleShot(1000, this, [this] { placeBridgeButtons(); });
}

void EQForm::Slot_switch_Route()
{
    // The output number travels in the button's m_value. Called directly instead of by a signal,
    // sender() is null and nothing happens.
    if (auto *b = qobject_cast<myPushButton *>(sender()))
        setCurrentChannel(b->m_value.toInt());
}

// --- Keyboard list ------------------------------------------------------------------

QList<NumSpin *> EQForm::collectEditableSpins() const
{
    // The list's order is the order of Tab: crossover frequencies, the gains of the shown outputs,
    // their delays, the volume panel, then band gains, frequencies and bandwidths from left to
    // right.
    QList<NumSpin *> spins;
    if (auto *s = m_highPassPanel->findChild<NumSpin *>(QStringLiteral("QSP_Hi_Freq")))
        spins << s;
    if (auto *s = m_lowPassPanel->findChild<NumSpin *>(QStringLiteral("QSP_Lo_Freq")))
        spins << s;
    // Collected once and used for gains and delays alike. Second outputs of bridged pairs are left
    // out, as in nextShownChannel.
    QList<int> shown;
    for (int o = 0; o < kOutputCount; ++o)
        if (isChannelShown(o, true) && !isBridged(o, true))
            shown << o;
    for (int o : shown)
        if (auto *s = m_outputStrips[o]->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Gain")))
            spins << s;
    for (int o : shown)
        if (auto *s = m_outputStrips[o]->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Delay")))
            spins << s;
    spins << m_volumePanel->findChildren<NumSpin *>();

    // Each strip is judged by the band it shows.
    const OutputChannelRecord &r = g_workImage.outputs[currentOutput()];
    // The band comes from the strip, because position and band differ after a sort. The bound
    // keeps an unset band from indexing outside the record.
    auto typeShown = [&](int i) { return r.bands[qBound(0, m_bandStrips[i]->band(), kBandCount - 1)].type; };
    auto spinOf = [this](int i, const char *name) {
        return m_bandStrips[i]->findChild<NumSpin *>(QLatin1String(name));
    };
    // An all-pass band has its gain spin disabled, and Tab would stop there.
    for (int i = 0; i < kBandCount; ++i)
        if (typeShown(i) != BandAllPass)
            spins << spinOf(i, "QSpin_EQDB");
    // Graphic mode fixes frequency and bandwidth, which leaves the gains as the band values to
    // edit.
    if (m_geqMode == 0) {
        for (int i = 0; i < kBandCount; ++i)
            spins << spinOf(i, "QSpin_Freq");
        for (int i = 0; i < kBandCount; ++i) {
            const int band = m_bandStrips[i]->band();
            // Type 1 on the first band and type 2 on the last have no bandwidth to edit, so their
            // spins are passed over.
            if ((band == 0 && typeShown(i) == 1) || (band == kBandCount - 1 && typeShown(i) == 2))
                continue;
            spins << spinOf(i, "QSpin_EQBW");
        }
    }
    // spinOf gives null where a strip has no spin of that name; removing these here lets callers
    // use the entries without a test.
    spins.removeAll(nullptr);
    return spins;
}

// --- Layout, theme, texts -----------------------------------------------------------

void EQForm::updateLayout()
{
    // Read again because the layouts have settled since the constructor measured the widget; the
    // bridge buttons come last, once the sizes are set.
    m_curveRect = ui->QOutputEQ_Map->geometry();
    ui->QOutputEQ_Map->setupPlot(m_curveRect, CCFStatic::kOutputMode, currentOutput());
    ui->widget_hlp->setFixedSize(scaled(363), scaled(370));
    ui->label_nav_black->setFixedSize(scaled(8), scaled(370));
    placeBridgeButtons();
}

void EQForm::applyTheme()
{
    applyButtonImages();
    m_highPassPanel->applyTheme();
    m_lowPassPanel->applyTheme();
    m_volumePanel->applyTheme();
    ui->QOutputEQ_Map->applyThemeColours();
    ui->QEQLine_Widget->applyTheme();
    for (CH_OutRoute *strip : m_outputStrips)
        strip->applyTheme();
    for (OutEQControls *strip : m_bandStrips) {
        strip->applyTheme();
        // Set again after the theme, so that the strip's look fits the mode as well as the new
        // colours.
        strip->setGeqMode(m_geqMode != 0);
    }
}

void EQForm::applyButtonImages()
{
    EqPageCommands::applyButtonImages(ui->QBtn_EQ_Reset, ui->QBtn_EQ_Bypass, ui->QBtn_GEQPEQ, ui->QBtn_undo,
                                      ui->QBtn_redo);
    const QColor t = g_themeIndex != 0 ? QColor("#000") : QColor("#fff");
    const QColor white("#fff");
    const QString o = g_themeOutputDir;
    for (myPushButton *btn : m_bridgeButtons) {
        // Lets the method run with some buttons not yet created.
        if (!btn)
            continue;
        // The last two states share one picture. The width is fitted after the pictures are set,
        // so that it has the final say.
        btn->setPixmaps(o + "PHASENORMAL", o + "PHASEFOCUS", o + "PHASESEL", o + "PHASESEL");
        fitBridgeButtonWidth(btn);
        btn->setTextColors(t, lightHoverCaption(), white, white);
    }
}

void EQForm::fitBridgeButtonWidth(myPushButton *button)
{
    // Centred on a strip's left edge, a wider button would cover the
    // channel button 20 px to the right of that edge; only where the font
    // stops shrinking does the caption with its air ask for a little more.
    button->fitWidthToCaption(int(kBridgeButtonWidth * g_uiScale));
}

void EQForm::retranslate()
{
    // Comes first, since it puts back the form file's own texts, which the lines below replace
    // with the two-state captions.
    ui->retranslateUi(this);
    SLOT_CheckEQByPass();
    ui->QBtn_EQ_Bypass->setTexts(tr("直通均衡"));
    ui->QBtn_EQ_Reset->setTexts(tr("重置EQ"));
    ui->QBtn_GEQPEQ->setTexts(tr("参量均衡"), tr("图示均衡"));
    ui->QBtn_undo->setTexts(tr("撤消"));
    ui->QBtn_redo->setTexts(tr("还原"));
    for (myPushButton *b : m_bridgeButtons) {
        b->setTexts(tr("并接"), QString());
        // A translated caption can be longer or shorter, so the width is fitted again for each
        // language.
        fitBridgeButtonWidth(b);
    }
    m_volumePanel->retranslate();
    m_highPassPanel->retranslate();
    m_lowPassPanel->retranslate();
    for (CH_OutRoute *strip : m_outputStrips)
        strip->retranslateTexts();
}
