/*
 * Runs the equaliser page for the unit-wide record, which is the output index that
 * lastOutputIndex() gives at the moment of the call. Edits made on the curve or on a band strip
 * arrive by signal at the update slots, which recheck the bypass state, mark the band, redraw the
 * curve and refresh the undo buttons. A frequency change also starts a timer that later sorts the
 * bands and binds the strips to them anew. A band number therefore names a place in the record,
 * while a position names a strip from left to right, and the two must not be mixed. The working
 * image, m_geqMode and m_selectedBand are the state these paths share.
 */
#include "eq/EQGlobalForm.h"

#include "ui_EQGlobalForm.h"

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DiagnosticLog.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/BandCaptionColumn.h"
#include "eq/CCFStatic.h"
#include "eq/EqBandRow.h"
#include "eq/EqPageCommands.h"
#include "eq/ClipForm.h"
#include "eq/OutEQControls.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>

// Null until the page is built and again once it is destroyed, so users test it first, as
// resetOutputMap() does.
EQGlobalForm *g_eqGlobalForm = nullptr;

namespace {

// Starting a running QTimer restarts it, so the sort waits for a pause: changes at 0, 100 and 200
// ms give one sort at about 500 ms.
constexpr int kResortMs = 300;
constexpr int kBands = EQGlobalForm::kBandCount;

// Asked anew at each use rather than stored, because the index can move to the other unit's record
// while the page lives.
int record()
{
    return lastOutputIndex();
}

void updateFocusList()
{
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

} // namespace

EQGlobalForm::EQGlobalForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EQGlobalForm)
{
    g_eqGlobalForm = this;
    ui->setupUi(this);

    // 1., 2., 3.
    m_geqMode = m_bypassPossible = 0;
    m_selectedStripPos = m_selectedBand = 0;
    ui->QBtn_GEQPEQ->hide();
    ui->widget_maingain->setPageKind(1);

    // 4. the curve edits the unit-wide record
    CCFStatic *map = ui->QOutputEQ_Map;
    m_curveRect = map->geometry();
    map->setWholeUnitMode(true);
    map->setupPlot(m_curveRect, CCFStatic::kOutputMode, record());
    // The curve says through its flag whether the slot should update the map; the strips'
    // connection passes only the band and leaves that to the slot's default.
    connect(map, &CCFStatic::eqChanged, this, [this](int item, bool flag) { SLOT_UpdateEQData(item, flag); });
    m_resortTimer = new QTimer(this);
    connect(map, &CCFStatic::freqChanged, this, [this] { m_resortTimer->start(kResortMs); });
    map->installEventFilter(this);

    // 5., 6.
    applyButtonImages();
    applyButtonTexts();
    connect(ui->QBtn_GEQPEQ, &QPushButton::clicked, this, &EQGlobalForm::Slot_GEQPEQ_clicked);
    ui->QBtn_undo->setTextLeftMargin(15);
    ui->QBtn_redo->setTextLeftMargin(15);

    // 7., 8., 9.
    buildBandRow();
    buildClipRow();
    // Made invisible rather than hidden: a hidden widget gives up its room in a layout, while this
    // title keeps its row beside the strips, whose all-pass control is hidden too.
    ui->EQ_Allpass_Title->setStyleSheet(QStringLiteral("background: transparent; color: transparent;"));

    // 10., 11.
    updateLayout();
    connect(m_resortTimer, &QTimer::timeout, this, [this] {
        // The timer is not single-shot, so without this stop it would sort and take the focus
        // again every 300 ms.
        m_resortTimer->stop();
        sortBandsByFrequency(record(), true);
        reloadBands(true);
    });

    // No snapshot here: the image holds defaults until the device is read.
    // Every replacement of the image starts the record's history instead.
    setNewImageHistoryStart(&EQGlobalForm::startHistoryFromImage);
}

EQGlobalForm::~EQGlobalForm()
{
    // Only the page still registered clears the pointer and the hook; if a newer page has taken
    // over, both stay with it.
    if (g_eqGlobalForm == this) {
        g_eqGlobalForm = nullptr;
        setNewImageHistoryStart(nullptr);
    }
    delete ui;
}

// Uses nothing of the page itself, only globals. Both units' records get their starting snapshot
// at once, so that a later change of unit finds a history already begun; the second exists only
// with a cascaded unit.
void EQGlobalForm::startHistoryFromImage()
{
    pushOutputHistory(kUnitOutputs - 1);
    if (g_cascadePresent)
        pushOutputHistory(kOutputCount - 1);
}

void EQGlobalForm::buildBandRow()
{
    auto *row = new QHBoxLayout(ui->QMainEQ_Child);
    row->setMargin(0);
    row->setSpacing(20);
    row->setContentsMargins(30, 0, 0, 0);
    for (int i = 0; i < kBands; ++i) {
        auto *strip = new OutEQControls(ui->QMainEQ_Child);
        strip->setChannel(record());
        // Band i sits at position i only to begin with; reloadFromRecord() and reloadBands() later
        // bind the strips in frequency order.
        strip->setBand(i, i);
        strip->setAllpassHidden(true);
        strip->setSliderDisabledColor(QStringLiteral("#2e2e2e"));
        strip->show();
        row->addWidget(strip);
        m_bandStrips[i] = strip;
        connect(strip, &OutEQControls::eqChanged, this, [this](int band) { SLOT_UpdateEQData(band); });
        connect(strip, &OutEQControls::submit_DB_Changed, this, &EQGlobalForm::SLOT_CheckEQByPass);
        connect(strip, &OutEQControls::updateEQMap, this, &EQGlobalForm::SLOT_UpdateEQData2);
        connect(strip, &OutEQControls::freqChanged, this, [this] { m_resortTimer->start(kResortMs); });
    }
    // Built after the loop because it is handed strip 0, which must exist by then.
    new BandCaptionColumn(ui->verticalLayout,
                          {ui->EQ_Number_Title, ui->EQ_dB_Title, ui->EQ_Freq_Title, ui->EQ_Q_Title, ui->EQ_Bypass_Title,
                            ui->EQ_Allpass_Title},
                          m_bandStrips[0], this);
}

void EQGlobalForm::buildClipRow()
{
    auto *row = new QHBoxLayout(ui->widget_global_clip);
    row->setMargin(0);
    row->setSpacing(6);
    const int side = scaled(20);
    row->setContentsMargins(side, 0, side, 0);
    row->addWidget(ui->label_global_clip);
    for (int j = 0; j < kClipCount; ++j) {
        auto *clip = new ClipForm(ui->widget_global_clip);
        clip->setChannel(j);
        clip->setCompact(false);
        // The unit-wide record gets a hidden lamp, not a missing one, so the array has no gaps and
        // can be indexed by output.
        clip->setVisible(!isLastChannelOfUnit(j));
        row->addWidget(clip);
        m_clipForms[j] = clip;
    }
}

// --- Accessors ----------------------------------------------------------------------

OutEQControls *EQGlobalForm::bandStrip(int position) const
{
    return position >= 0 && position < kBands ? m_bandStrips[position] : nullptr;
}

ClipForm *EQGlobalForm::clipForm(int output) const
{
    return output >= 0 && output < kClipCount ? m_clipForms[output] : nullptr;
}

OutEQControls *EQGlobalForm::stripAt(int position) const
{
    return EqBandRow::stripAt(m_bandStrips, position);
}

// --- Layout -------------------------------------------------------------------------

void EQGlobalForm::showEvent(QShowEvent *event)
{
    // The geometry measured in the constructor may predate the layout, so the plot is set up again
    // when the page is shown.
    QWidget::showEvent(event);
    updateLayout();
}

bool EQGlobalForm::eventFilter(QObject *watched, QEvent *event)
{
    // The plot follows the curve widget's size as the layout settles.
    if (watched == ui->QOutputEQ_Map && event->type() == QEvent::Resize) {
        m_curveRect = ui->QOutputEQ_Map->geometry();
        ui->QOutputEQ_Map->setupPlot(m_curveRect, CCFStatic::kOutputMode, record());
    }
    // The base filter does not consume the event, so the curve widget still receives its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

void EQGlobalForm::updateLayout()
{
    ui->widget_maingain->setFixedWidth(scaled(260));
    ui->QMainEQ_Child->setFixedHeight(scaled(370));
    ui->label_global_clip->setFixedWidth(scaled(100));
    ui->QOutputEQ_Map->setupPlot(ui->QOutputEQ_Map->geometry(), CCFStatic::kOutputMode, record());
}

void EQGlobalForm::retargetCurve()
{
    m_curveRect = ui->QOutputEQ_Map->geometry();
    ui->QOutputEQ_Map->setupPlot(m_curveRect, CCFStatic::kOutputMode, record());
}

void EQGlobalForm::updateChannelList()
{
    // Lamps 0 to 9 are left alone here; from 10 on, visibility depends on which channels are shown
    // at present.
    for (int j = 10; j < kClipCount; ++j) {
        m_clipForms[j]->setVisible(isChannelShown(j, true));
        m_clipForms[j]->setChannel(j);
    }
    const int o = record();
    {
        // The unit-wide record never filters.
        g_workImage.outputs[o].crossover.highPassFrequency = kCrossoverFrequencyMin;
        g_workImage.outputs[o].crossover.lowPassFrequency = kCrossoverFrequencyMax;
    }
    ui->QOutputEQ_Map->setupPlot(m_curveRect, CCFStatic::kOutputMode, o);
    for (OutEQControls *strip : m_bandStrips) {
        // The strip must be bound to the new record before it reads, or it would show the values
        // of the previous one.
        strip->setChannel(o);
        strip->refreshFromRecord();
    }
    updateUndoButtons(); // the other unit's record has its own history
    ui->QOutputEQ_Map->refreshCurve(-1);
}

// --- Reload -------------------------------------------------------------------------

void EQGlobalForm::reloadFromRecord(bool noRedraw)
{
    const int o = record();
    m_geqMode = g_workImage.outputs[o].eqMode;
    // Must come before the loop below, since bandAt() asks for the band by sorted position. If the
    // sort puts band 4 first, strip 0 shows and edits band 4.
    sortBandsByFrequency(o, true);
    ui->QBtn_GEQPEQ->setSelected(m_geqMode != 0);
    ui->QOutputEQ_Map->setGraphicMode(m_geqMode != 0, false);
    for (int i = 0; i < kBands; ++i) {
        // Only the band is bound here; the strip's record is set in buildBandRow(),
        // updateChannelList() and reloadBands().
        m_bandStrips[i]->setBand(EqBandRow::bandAt(o, i, true), i);
        m_bandStrips[i]->refreshFromRecord();
        m_bandStrips[i]->setGeqMode(m_geqMode != 0);
    }
    SLOT_CheckEQByPass();
    ui->widget_maingain->updateMainVolume();
    updateUndoButtons();
    if (!noRedraw)
        ui->QOutputEQ_Map->refreshCurve(-1);
}

// Binds the strips to the sorted bands. With refocus, the selected band keeps the keyboard focus
// although its strip may have changed; without it, the whole curve is redrawn and the focus is
// left alone.
void EQGlobalForm::reloadBands(bool refocus)
{
    const int o = record();
    for (OutEQControls *strip : m_bandStrips)
        strip->setChannel(o);
    EqBandRow::rebind(m_bandStrips, o, true);
    updateUndoButtons();
    if (!refocus) {
        ui->QOutputEQ_Map->refreshCurve(-1);
        return;
    }
    if (m_selectedBand < 0 || m_selectedBand >= kBands)
        return;
    ui->QOutputEQ_Map->refreshCurve(m_selectedBand);
    // The band number survives a sort but its position does not. If band 3 is tuned past band 4,
    // it moves from position 3 to 4, and the focus follows it there.
    stripAt(bandDisplayPosition(o, m_selectedBand, true))->focusFrequencySpin();
}

void EQGlobalForm::refreshBands()
{
    EqBandRow::refresh(m_bandStrips, ui->QOutputEQ_Map);
}

void EQGlobalForm::refreshMainGain()
{
    ui->widget_maingain->updateMainVolume();
}

void EQGlobalForm::clearBandSelection()
{
    EqBandRow::clearSelection(m_bandStrips);
}

// --- Band selection and band edits ----------------------------------------------------

void EQGlobalForm::SLOT_CheckEQByPass()
{
    // The result is kept for on_QBtn_EQ_Bypass_clicked(), so the edit paths call this after each
    // change to keep it current.
    m_bypassPossible = EqPageCommands::checkBypass(record(), kOutputKind, ui->QOutputEQ_Map, ui->QBtn_EQ_Bypass);
}

void EQGlobalForm::SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap)
{
    if (mEQ_Num < 0 || mEQ_Num >= kBands)
        return;
    // Remembered by band, not by position, so that the delayed sort can find the same band again.
    m_selectedBand = mEQ_Num;
    const int p = EqBandRow::positionOf(record(), mEQ_Num, true);
    m_selectedStripPos = p;
    SLOT_CheckEQByPass();
    EqBandRow::selectBand(m_bandStrips, ui->QOutputEQ_Map, mEQ_Num, p, updateEQMap);
    updateUndoButtons();
}

// The lighter counterpart of SLOT_UpdateEQData(): it redraws the curve for the band and highlights
// its number, but leaves m_selectedBand as it was.
void EQGlobalForm::SLOT_UpdateEQData2(int mEQ_Num)
{
    if (mEQ_Num < 0 || mEQ_Num >= kBands)
        return;
    SLOT_CheckEQByPass();
    ui->QOutputEQ_Map->refreshCurve(mEQ_Num);
    EqBandRow::highlightNumber(m_bandStrips, EqBandRow::positionOf(record(), mEQ_Num, true));
    updateUndoButtons();
}

void EQGlobalForm::SLOT_Update_EQMap(int mEQ_Num)
{
    ui->QOutputEQ_Map->refreshCurve(mEQ_Num);
}

// --- GEQ/PEQ, reset, bypass all ----------------------------------------------------

void EQGlobalForm::Slot_GEQPEQ_clicked()
{
    // A selected button stands for the graphic mode, so a click on it asks for mode 0 and a click
    // on an unselected one for mode 1.
    switchEqMode(ui->QBtn_GEQPEQ->isSelected() ? 0 : 1);
}

void EQGlobalForm::switchEqMode(int mode)
{
    // No guard is held while the question waits.
    const QString text = mode ? tr("确定转为图示均衡？\n（所有设置将会丢失）") : tr("确定转为参量均衡？\n（所有设置将会丢失）");
    if (!showMsgBox(text, MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0)) {
        // On refusal nothing has been written yet; only the button is set back to the mode still
        // in force.
        ui->QBtn_GEQPEQ->setSelected(m_geqMode != 0);
        return;
    }
    // Read after the question, because events handled while the box is open could change the
    // current record.
    const int o = record();
    m_geqMode = mode;
    g_workImage.outputs[o].eqMode = quint8(mode);
    ui->QOutputEQ_Map->setGraphicMode(mode != 0, true);
    sortBandsByFrequency(o, true);
    settleBandsAfterEqModeSwitch(o, true, mode != 0);
    for (int i = 0; i < kBands; ++i) {
        m_bandStrips[i]->setBand(EqBandRow::bandAt(o, i, true), i);
        m_bandStrips[i]->refreshFromRecord();
        m_bandStrips[i]->setGeqMode(mode != 0);
    }
    SLOT_CheckEQByPass();
    ui->QOutputEQ_Map->refreshCurve(-1);
    updateFocusList();
    ui->QBtn_GEQPEQ->setSelected(mode != 0);
    // Pushed last, so the snapshot holds the mode together with the sorted and settled bands; the
    // undo buttons then reflect the new entry.
    pushOutputHistory(o);
    updateUndoButtons();
}

void EQGlobalForm::on_QBtn_EQ_Reset_clicked()
{
    if (showMsgBox(tr("确定重置所有均衡？"), MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0))
        resetEq();
}

// Asks nothing itself; the button's slot does that. Resetting moves frequencies, so the bands are
// sorted and the strips bound again afterwards.
void EQGlobalForm::resetEq()
{
    EqPageCommands::holdStatus();
    ui->QOutputEQ_Map->resetBands();
    SLOT_CheckEQByPass();
    sortBandsByFrequency(record(), true);
    reloadBands(false);
}

void EQGlobalForm::on_QBtn_EQ_Bypass_clicked()
{
    const auto refreshStrips = [this] {
        for (OutEQControls *strip : m_bandStrips)
            strip->refreshFromRecord();
    };
    if (EqPageCommands::confirmBypassAll(ui->QBtn_EQ_Bypass, m_bypassPossible, tr("确定直通所有均衡?"),
                                         tr("确定恢复所有均衡?"), ui->QOutputEQ_Map, refreshStrips))
        updateUndoButtons();
}

// --- Undo and redo ----------------------------------------------------------------

void EQGlobalForm::on_QBtn_undo_clicked()
{
    stepHistory(false);
}

void EQGlobalForm::on_QBtn_redo_clicked()
{
    stepHistory(true);
}

void EQGlobalForm::stepHistory(bool forward)
{
    // On false only the buttons are refreshed. On true the page is reloaded in full, because a
    // restored record may differ in mode and band order as well as in values.
    if (!EqPageCommands::stepHistory(true, record(), forward)) {
        qCDebug(lcHarlo) << (forward ? "global redo done~~~~~~~~~~~~~~~" : "global undo done~~~~~~~~~~~~~~~");
        updateUndoButtons();
        return;
    }
    reloadFromRecord(false);
}

void EQGlobalForm::updateUndoButtons()
{
    EqPageCommands::updateUndoButtons(true, record(), ui->QBtn_undo, ui->QBtn_redo);
}

// --- Clip lamps and keyboard list -----------------------------------------------------

void EQGlobalForm::updateClipLamps()
{
    const int count = g_cascadePresent ? kOutputCount : kUnitOutputs;
    for (int o = 0; o < count; ++o) {
        // Outputs of the cascaded unit read their own block of lamp bytes, and their bit number
        // starts again at 0.
        const quint8 *lamps = g_lampStatus + (o < kUnitOutputs ? 0 : kLampBytesPerUnit);
        const int bit = o % kUnitOutputs;
        // Two bytes form a 16-bit mask, low byte first. For bit 9, lamps[1] = 0x02 gives 0x0200,
        // and shifting right by 9 leaves 1.
        const bool first = (lamps[0] | lamps[1] << 8) >> bit & 1;
        const bool second = (lamps[2] | lamps[3] << 8) >> bit & 1;
        // Level 2 needs both bits and level 1 the first alone; the second bit without the first
        // shows 0.
        m_clipForms[o]->showClipLevel(first && second ? 2 : first ? 1 : 0);
    }
}

// The order runs across the page: the volume panel, then all gains, all frequencies and all
// widths, not strip by strip. Spins a strip lacks come back as null and are dropped.
QList<NumSpin *> EQGlobalForm::collectEditableSpins() const
{
    QList<NumSpin *> spins = ui->widget_maingain->findChildren<NumSpin *>();
    for (const char *name : {"QSpin_EQDB", "QSpin_Freq", "QSpin_EQBW"})
        for (OutEQControls *strip : m_bandStrips)
            spins << strip->findChild<NumSpin *>(QLatin1String(name));
    spins.removeAll(nullptr);
    return spins;
}

// --- Theme and texts --------------------------------------------------------------

void EQGlobalForm::applyTheme()
{
    applyButtonImages();
    ui->widget_maingain->applyTheme();
    for (ClipForm *clip : m_clipForms)
        if (clip)
            clip->applyTheme();
    for (OutEQControls *strip : m_bandStrips) {
        strip->applyTheme();
        // Set again after the theme so that the strip ends in the look of the current mode.
        strip->setGeqMode(m_geqMode != 0);
    }
}

void EQGlobalForm::applyButtonImages()
{
    ui->QOutputEQ_Map->applyThemeColours();
    EqPageCommands::applyButtonImages(ui->QBtn_EQ_Reset, ui->QBtn_EQ_Bypass, ui->QBtn_GEQPEQ, ui->QBtn_undo,
                                      ui->QBtn_redo);
}

void EQGlobalForm::applyButtonTexts()
{
    ui->QBtn_EQ_Bypass->setTexts(tr("直通均衡"));
    ui->QBtn_EQ_Reset->setTexts(tr("重置EQ"));
    ui->QBtn_GEQPEQ->setTexts(tr("参量均衡"), tr("图示均衡"));
    ui->QBtn_undo->setTexts(tr("撤消"));
    ui->QBtn_redo->setTexts(tr("还原"));
}

void EQGlobalForm::retranslate()
{
    ui->retranslateUi(this);
    SLOT_CheckEQByPass();
    // Has to follow retranslateUi(), which writes the form's own texts and would overwrite those
    // set in code.
    applyButtonTexts();
    ui->widget_maingain->retranslate();
}
