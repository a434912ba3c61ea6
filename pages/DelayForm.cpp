/*
 * Lays out one delay row per output on two stacked pages, with buttons between the rows for
 * bridging output pairs. The delays live in g_workImage; g_outputDistance holds the same setting
 * seen as distances, and the conversions between them share one largest distance. Refreshes run
 * from that data to the rows, while clicks change the data first and then refresh what shows it.
 * The unit choice is shared through g_delayUnit with the EQ pages, so a change made here is passed
 * on to them. The sub-page layouts must exist before the rows and buttons are made.
 */
#include "pages/DelayForm.h"
#include "ui_DelayForm.h"

#include "app/ThemeManager.h"
#include "app/ShellGlobals.h"
#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "eq/InputEQForm.h"
#include "pages/MainGain_Dlg.h"
#include "pages/SingleDelayForm.h"
#include "widgets/NumSpin.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The form enters itself on construction and leaves on destruction, so users must expect null.
DelayForm *g_delayForm = nullptr;

namespace {

// How long retranslate keeps unit changes from taking effect.
constexpr int kUnitGuardMs = 500;

QColor themeText()
{
    return QColor(g_themeIndex == 1 ? "#000" : "#fff");
}

// One value serves all outputs and is kept in the record of output 0. The reference lets callers
// write it straight into the work image.
quint16 &largestDistance()
{
    return g_workImage.outputs[0].largestDistance;
}


} // namespace

DelayForm::DelayForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DelayForm)
{
    m_ui->setupUi(this);
    m_unitChangeGuard = false;
    g_delayForm = this;
    m_ui->QBtn_Reset_Link->setFontPixelSize(22);
    m_ui->QBtn_model_switch->hide();
    m_ui->QBtn_model_switch->setSelected(g_delayDistanceMode != 0);
    // Has to come before the rows: the loop below takes each container's layout for granted.
    buildSubPages();

    QWidget *containers[4] = {m_ui->master_top, m_ui->master_bottom, m_ui->slave_top, m_ui->slave_bottom};
    for (int i = 0; i < kOutputCount; ++i) {
        // The unit picks the page and the parity picks the line: output 0 goes to the top
        // container of the first page, output 1 to the bottom one. An even output and its
        // successor thus stand above each other.
        const int c = (i < kUnitOutputs ? 0 : 2) + (i % 2);
        auto *row = new SingleDelayForm(containers[c]);
        row->setObjectName(QStringLiteral("SingleDelayForm_%1").arg(i));
        auto *layout = static_cast<QHBoxLayout *>(containers[c]->layout());
        // Inserted ahead of the closing stretch, so the rows keep their order and stay centred
        // between the two stretches.
        layout->insertWidget(layout->count() - 1, row);
        row->setChannel(i);
        row->setFixedWidth(int(255 * g_uiScale));
        m_rows.append(row);
    }
    for (int j = 0; j < kBridgePairStartCount; ++j) {
        auto *button = new myPushButton(j < 2 ? m_ui->widget_master : m_ui->widget_slave);
        button->setObjectName(QStringLiteral("QBtn_PBTL_%1").arg(j));
        button->setTexts(tr("并接"), tr("并接"));
        // Carries the first output of the pair; the click slot and the placing code read it back
        // from here.
        button->m_value = g_bridgePairStarts[j];
        connect(button, &QPushButton::clicked, this, &DelayForm::Slot_PBLT_Clicked);
        m_bridgeButtons.append(button);
    }
    // Comes last because it also styles the rows and bridge buttons made above.
    applyTheme();
}

DelayForm::~DelayForm()
{
    if (g_delayForm == this)
        g_delayForm = nullptr;
    delete m_ui;
}

void DelayForm::buildSubPages()
{
    const float s = g_uiScale;
    for (QWidget *page : {m_ui->widget_master, m_ui->widget_slave}) {
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(int(6 * s));
        // Only direct children, so nested widgets stay in their own containers. The bridge buttons
        // are added to these pages later and remain outside the layout, which leaves
        // placeBridgeButtons free to move them.
        for (QWidget *c : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            v->addWidget(c);
    }
    for (QWidget *c : {m_ui->master_top, m_ui->master_bottom, m_ui->slave_top, m_ui->slave_bottom}) {
        auto *h = new QHBoxLayout(c);
        h->setSpacing(int(40 * s));
        h->setContentsMargins(int(60 * s), 0, int(60 * s), 0);
        h->addStretch();
        h->addStretch();
    }
}

// Gives null for an output out of range, which the single-row refreshes rely on to do nothing.
SingleDelayForm *DelayForm::row(int output) const
{
    return output >= 0 && output < m_rows.size() ? m_rows[output] : nullptr;
}

// --- Theme and texts ---------------------------------------------------------

void DelayForm::applyTheme()
{
    const QString dir = g_themeDir + QStringLiteral("Delay_Uint/");
    const QColor t = themeText();
    const QColor white("#fff");
    for (myPushButton *b : {m_ui->QBtn_Reset_Link, m_ui->QBtn_model_switch}) {
        b->setPixmaps(dir + QStringLiteral("ClearLink_Normal"), dir + QStringLiteral("ClearLink_Focus"),
                      dir + QStringLiteral("ClearLink_Normal"));
        b->setTextColors(t, white, white);
    }
    m_ui->QCombox_DelayUint->setPixmaps(g_themeDir + QStringLiteral("HLP/Uint_Normal"),
                                        g_themeDir + QStringLiteral("HLP/Unit_Focus"));
    for (myPushButton *b : m_bridgeButtons) {
        b->setPixmaps(g_themeOutputDir + QStringLiteral("PHASENORMAL"), g_themeOutputDir + QStringLiteral("PHASEFOCUS"),
                      g_themeOutputDir + QStringLiteral("PHASESEL"), g_themeOutputDir + QStringLiteral("PHASESEL"));
        b->setTextColors(t, lightHoverCaption(), white, white);
    }
    for (SingleDelayForm *r : m_rows)
        r->applyTheme();
    update();
}

// Item i stands for unit SpinDelayMs + i, and the index handling elsewhere depends on this order.
// Existing items are renamed in place, so a language change adds no duplicates.
void DelayForm::setUnitItems()
{
    const char *const names[] = {QT_TR_NOOP("毫秒"), QT_TR_NOOP("厘米"), QT_TR_NOOP("英寸")};
    ComBoxBtn *box = m_ui->QCombox_DelayUint;
    for (int i = 0; i < 3; ++i) {
        if (i < box->count())
            box->setItemText(i, tr(names[i]));
        else
            box->addItem(tr(names[i]));
    }
}

void DelayForm::retranslate()
{
    m_ui->label->setText(QString());
    m_ui->QBtn_Reset_Link->setText(tr("清除联调"));
    m_ui->QBtn_model_switch->setText(tr("延时专业模式"));
    m_ui->QLabel_DelayUint->setText(tr("单位"));
    // Raised before the items are set again: re-setting them may move the
    // index, and no unit may come of that (index 3 and up would be a gain mode).
    m_unitChangeGuard = true;
    // With the form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(kUnitGuardMs, this, [this] { m_unitChangeGuard = false; });
    setUnitItems();
    for (SingleDelayForm *r : m_rows)
        r->retranslate();
    m_ui->QBtn_Reset_Link->setTexts(tr("清除联调"));
    m_ui->QBtn_model_switch->setTexts(tr("专业延时"), tr("距离延时"));
    m_ui->QCombox_DelayUint->setCurrentIndex(g_delayUnit - SpinDelayMs);
    for (myPushButton *b : m_bridgeButtons)
        b->setTexts(tr("并接"), tr("并接"));
}

// --- Refreshes -------------------------------------------------------------------

void DelayForm::refreshFromImage()
{
    // Without the cascaded unit, outputs 10 and up do not count in the all-zero test.
    const int last = g_cascadePresent ? kOutputCount - 1 : 9;
    bool allZero = true;
    for (int i = 0; i <= last; ++i)
        allZero = allZero && g_workImage.outputs[i].delay == 0;
    // Showing the page writes nothing: with every delay 0 the largest
    // distance counts as 0 here, and the next distance edit stores it.
    const int largest = allZero ? 0 : qMin<int>(largestDistance(), kOutputDelayMax);
    // With a largest distance of 300, a delay of 120 means distance 180. A delay above the largest
    // gives 0, not a negative distance.
    for (int i = 0; i < kOutputCount; ++i)
        g_outputDistance[i] = qMax(0, largest - g_workImage.outputs[i].delay);
    for (SingleDelayForm *r : m_rows)
        r->refreshAll();
    for (int k : g_bridgePairStarts)
        updateBridgeButton(k);
}

void DelayForm::refreshRowDelay(int output)
{
    if (SingleDelayForm *r = row(output))
        r->refreshDelay();
}

void DelayForm::syncDelayUnit()
{
    // Blocked so that showing the unit does not run the change slot; the rows are updated directly
    // instead.
    m_ui->QCombox_DelayUint->blockSignals(true);
    m_ui->QCombox_DelayUint->setCurrentIndex(g_delayUnit - SpinDelayMs);
    m_ui->QCombox_DelayUint->blockSignals(false);
    for (SingleDelayForm *r : m_rows)
        r->updateDelayUnit();
}

void DelayForm::updateChannelLayout()
{
    // The pair starts are read again before the buttons are placed, as both their position and
    // their click depend on this value.
    for (int j = 0; j < m_bridgeButtons.size(); ++j)
        m_bridgeButtons[j]->m_value = g_bridgePairStarts[j];
    for (int i = 0; i < kOutputCount; ++i) {
        m_rows[i]->setVisible(isChannelShown(i, true));
        m_rows[i]->setChannel(i);
    }
    m_ui->stackedWidget->setCurrentIndex(g_showMasterUnit ? 0 : 1);
    // Last, since the positions follow from which rows are visible.
    placeBridgeButtons();
}

QList<NumSpin *> DelayForm::spinBoxes() const
{
    QList<NumSpin *> spins;
    for (int i = 0; i < kOutputCount; ++i) {
        // Skips outputs not shown and any output that follows a bridged one, so the second half of
        // a pair gets no keyboard focus.
        if (!isChannelShown(i, false) || (i > 0 && isBridged(i - 1, false)))
            continue;
        spins << m_rows[i]->delaySpin() << m_rows[i]->gainSpin();
    }
    return spins;
}

// --- Distance mode -----------------------------------------------------------------

void DelayForm::delaysToDistances(bool recompute)
{
    if (recompute) {
        int largest = 0;
        for (int i = 0; i < kOutputCount; ++i)
            largest = std::max<int>(largest, g_workImage.outputs[i].delay);
        largestDistance() = quint16(qMin(largest, kOutputDelayMax));
    }
    const int largest = qMin<int>(largestDistance(), kOutputDelayMax);
    for (int i = 0; i < kOutputCount; ++i)
        g_outputDistance[i] = qMax(0, largest - g_workImage.outputs[i].delay);
}

// The reverse of delaysToDistances: the farthest output gets no delay and nearer ones wait for it.
// Distances 500, 380 and 200 give delays 0, 120 and 300. The 500 is stored because the delays
// alone could not bring the distances back.
void DelayForm::distancesToDelays()
{
    const int largest = qBound(0, *std::max_element(g_outputDistance, g_outputDistance + kOutputCount),
                               kOutputDelayMax);
    largestDistance() = quint16(largest);
    for (int i = 0; i < kOutputCount; ++i) {
        g_workImage.outputs[i].delay = quint16(qBound(0, largest - g_outputDistance[i], kOutputDelayMax));
        m_rows[i]->refreshDelay();
    }
}

void DelayForm::on_QBtn_model_switch_clicked()
{
    const bool mode = !m_ui->QBtn_model_switch->isSelected();
    g_delayDistanceMode = mode ? 1 : 0;
    m_ui->QBtn_model_switch->setSelected(mode);
    SettingsStore store(g_keySetting);
    // A settings store that reports an error only loses the saved choice; the mode applies to this
    // session either way.
    if (store.settings().status() == QSettings::NoError) {
        store.settings().setValue(g_keyMotoCar, mode);
        store.settings().sync();
    }
    for (SingleDelayForm *r : m_rows)
        r->refreshDelay();
}

// --- Delay link groups ---------------------------------------------------------------

void DelayForm::clearDelayLinks()
{
    for (int i = 0; i < kOutputCount; ++i) {
        g_outputDelayLinkGroup[i] = 0;
        m_rows[i]->updateGroupButtons();
    }
    // Runs after the loop because it compares the groups, and now finds no row linked.
    highlightLinkedRows();
}

void DelayForm::on_QBtn_Reset_Link_clicked()
{
    if (showMsgBox(tr("是否清除延时联调设置？"), MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0) == 1)
        clearDelayLinks();
}

void DelayForm::highlightLinkedRows()
{
    const int current = g_currentOutputChannel;
    // A current channel out of range counts as group 0, which means unlinked, so no row is
    // highlighted.
    const int group = current >= 0 && current < kOutputCount ? g_outputDelayLinkGroup[current] : 0;
    for (int i = 0; i < kOutputCount; ++i)
        if (i != current)
            m_rows[i]->setChannelSelected(g_outputDelayLinkGroup[i] != 0 && g_outputDelayLinkGroup[i] == group);
}

void DelayForm::markCurrentChannel(bool selected)
{
    if (SingleDelayForm *r = row(g_currentOutputChannel))
        r->setChannelSelected(selected);
}

void DelayForm::updateRowGain(int output)
{
    if (SingleDelayForm *r = row(output))
        r->updateGain();
}

void DelayForm::SLOT_ChannelID_Changed(int output)
{
    // Does nothing for the channel already current, or before the output EQ page exists.
    if (output != g_currentOutputChannel && g_outputEqPage)
        g_outputEqPage->setCurrentChannel(output);
}

// --- Bridge buttons ---------------------------------------------------------------------

void DelayForm::Slot_PBLT_Clicked()
{
    // sender() is null unless a signal led here, so calling this slot directly has no effect.
    auto *button = qobject_cast<myPushButton *>(sender());
    if (!button || !m_bridgeButtons.contains(button))
        return;
    const int k = button->m_value.toInt();
    if (!bridgeBitOf(k, nullptr, nullptr))
        return;
    const bool on = !button->isSelected();
    // Only bridging on needs speaker types; unbridging is never refused.
    if (on && (channelTypeOf(k) == 0 || channelTypeOf(k + 1) == 0)) {
        showMsgBox(tr("通道类型不能为空"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
        return;
    }
    setPairBridged(k, on);
    if (on)
        m_rows[k + 1]->refreshAll();
    // Must follow setPairBridged, as the button and overlay are set from what pairBridged then
    // reports.
    updateBridgeButton(k);
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

// Brings one pair's display in line with its state: the button, the overlay on the second row and
// the selected channel. Buttons from the third on keep their look while no cascaded unit is
// present.
void DelayForm::updateBridgeButton(int k)
{
    const bool b = pairBridged(k);
    const int j = bridgePairIndex(k);
    if (j >= 0 && j < m_bridgeButtons.size() && (j < 2 || g_cascadePresent))
        m_bridgeButtons[j]->setSelected(b);
    if (SingleDelayForm *second = row(k + 1)) {
        if (j >= 0)
            second->setBridgedOverlay(b);
    }
    // The second output of a bridged pair cannot stay current, so the selection moves to the
    // first.
    if (b && g_currentOutputChannel == k + 1 && g_outputEqPage)
        g_outputEqPage->setCurrentChannel(k);
}

// Centres the button on row k and on the gap above the bottom container. At scale 1, with that
// container at 206 and a button 24 high, y is 206 - 12 - 3 = 191, so its middle is at 203, halfway
// through the 6-pixel gap.
QPoint DelayForm::bridgeButtonPosition(int k) const
{
    const SingleDelayForm *r = row(k);
    if (!r || m_bridgeButtons.isEmpty())
        return QPoint();
    const QWidget *first = m_bridgeButtons.first();
    const QWidget *page = k < kUnitOutputs ? m_ui->widget_master : m_ui->widget_slave;
    const QRect g(r->mapTo(page, QPoint(0, 0)), r->size());
    const int x = (g.left() + g.right()) / 2 - first->width() / 2;
    const int y = int(m_ui->master_bottom->y() - first->height() / 2 - 3 * g_uiScale);
    return QPoint(x, y);
}

void DelayForm::placeBridgeButtons()
{
    QStackedWidget *stack = m_ui->stackedWidget;
    const int index = stack->currentIndex();
    // Both pages need a laid-out geometry.
    stack->setCurrentIndex(1 - index);
    for (int j = 0; j < m_bridgeButtons.size(); ++j) {
        myPushButton *b = m_bridgeButtons[j];
        // Raised because the button overlaps the rows above and below it.
        b->raise();
        b->move(bridgeButtonPosition(b->m_value.toInt()));
        if (j >= 2)
            b->setVisible(g_cascadePresent);
    }
    // Puts back the page that was current before the measuring.
    stack->setCurrentIndex(index);
}

// --- Unit selector --------------------------------------------------------------------------

void DelayForm::on_QCombox_DelayUint_currentIndexChanged(int index)
{
    // An emptied combo box reports -1. The unit already in use is ignored too, as are changes
    // while retranslate's guard is up.
    if (index < 0 || index > 2 || g_delayUnit == index + SpinDelayMs || m_unitChangeGuard)
        return;
    // Stored before the updates below, so views that read the shared unit find the new one.
    g_delayUnit = index + SpinDelayMs;
    for (int i = 0; i < kOutputCount; ++i) {
        if (g_outputEqPage && g_outputEqPage->m_outputStrips[i])
            g_outputEqPage->m_outputStrips[i]->updateDelayUnit();
        m_rows[i]->updateDelayUnit();
    }
    if (g_outputEqPage && g_outputEqPage->volumePanel())
        g_outputEqPage->volumePanel()->updateUnitCombo();
    if (g_inputEqPage)
        g_inputEqPage->updateDelayUnits();
}

void DelayForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(g_themeIndex == 1 ? "#eaeaea" : "#2e2e2e"));
    const int margin = int(8 * g_uiScale);
    // Leaves a strip of 8 scaled pixels unpainted on the left and right.
    p.drawRect(QRect(margin, 0, width() - 2 * margin, height()));
}
