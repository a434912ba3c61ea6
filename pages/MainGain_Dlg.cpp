/*
 * Shows and edits the main volume, one common volume for all subwoofer outputs, and the delay
 * unit. A volume has a slider and a number box: a change in one is stored first and then copied to
 * the other. The main volume goes into system block 0, the subwoofer volume through the output
 * edit functions into the work image. The update methods run the opposite way, from the stored
 * data to the controls. The list of subwoofer outputs is built anew before it is used, because
 * channel types can change while the panel exists.
 */
#include "pages/MainGain_Dlg.h"
#include "ui_MainGain_Dlg.h"

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/NumSpinMode.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "eq/InputEQForm.h"
#include "pages/DelayForm.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kStatusHoldMs = 800;
constexpr int kUnitGuardMs = 500;
constexpr int kMainVolumeMax = 72;
constexpr int kMainVolumeZero = 60;
// Both ends belong to the range, so the channel types 22, 23 and 24 count as subwoofers.
constexpr int kSubTypeFirst = 22, kSubTypeLast = 24;

// The subwoofer volume spreads to no link group: each subwoofer is set itself.
LinkScope ownOutputOnly()
{
    LinkScope scope;
    scope.groups = nullptr;
    scope.kinds = nullptr;
    return scope;
}

void holdStatus()
{
    // Without a main window there is nothing to hold, and the edit goes on.
    if (Zentor *w = mainWindow())
        w->holdStatusUpdates(kStatusHoldMs);
}

} // namespace

MainGain_Dlg::MainGain_Dlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MainGain_Dlg)
{
    m_ui->setupUi(this);
    const float s = g_uiScale;
    // The veil is a child of the subwoofer column and, once raised, lies over its controls, so
    // mouse presses do not reach them. updateSubVolume shows it when no output is a subwoofer.
    m_noSubVeil = new QLabel(m_ui->widget_subGain);
    m_noSubVeil->hide();
    // The column is resized by its layout, not by this class, so a filter is needed to learn of
    // it.
    m_ui->widget_subGain->installEventFilter(this);
    m_unitGuardTimer = new QTimer(this);
    m_unitGuardTimer->setSingleShot(true);
    connect(m_unitGuardTimer, &QTimer::timeout, this, [this] { m_unitGuard = false; });

    NumSpin *gain = m_ui->QSP_Gain;
    gain->setMode(SpinMainVolume);
    gain->setLimits(0, kMainVolumeMax);
    gain->setStep(1);
    gain->setZeroPoint(kMainVolumeZero);
    gain->setSpecialValueText(tr("关闭"));
    NumSpin *sub = m_ui->QSP_SubGain;
    sub->setMode(SpinChannelGain);
    sub->setLimits(0, kGainCodeMax);
    sub->setStep(10);
    sub->setZeroPoint(kGainZero);
    sub->setSpecialValueText(tr("关闭"));
    for (NumSpin *box : {gain, sub})
        box->setFixedSize(int(57 * s), int(33 * s));
    for (QLabel *db : {m_ui->label_Db, m_ui->label_SubDb})
        db->setFixedWidth(int(24 * s));
    for (QLayout *l : {static_cast<QLayout *>(m_ui->verticalLayout), static_cast<QLayout *>(m_ui->verticalLayout_2)})
        l->setContentsMargins(l->contentsMargins().left(), int(5 * s), l->contentsMargins().right(), 0);
    for (QLayout *l : {static_cast<QLayout *>(m_ui->horizontalLayout_2), static_cast<QLayout *>(m_ui->horizontalLayout_5)})
        l->setSpacing(int(5 * s));

    m_ui->QSlider_Gain->setRange(0, kMainVolumeMax);
    m_ui->QSlider_SubGain->setRange(0, kGainCodeMax);
    // A press on a slider puts the keyboard on the box of the same value.
    m_ui->QSlider_Gain->setBuddy(gain, true);
    m_ui->QSlider_SubGain->setBuddy(sub, true);

    // setupUi has already connected the combo's slot by its name. Blocking the signals keeps this
    // first selection from running it and reaching the other pages.
    m_ui->QCombox_DelayUint->blockSignals(true);
    m_ui->QCombox_DelayUint->setCurrentIndex(g_delayUnit - SpinDelayMs);
    m_ui->QCombox_DelayUint->blockSignals(false);
    applyTheme();

    // The volume signals are connected last, so setting ranges and limits above cannot store a
    // value.
    connect(m_ui->QSlider_Gain, &PixmapSlider::valueChanged, this, &MainGain_Dlg::SLOT_UpdateGainToEdit);
    connect(gain, &NumSpin::spinValue_Changed, this, &MainGain_Dlg::SLOT_UpdateGainToSlider);
    connect(m_ui->QSlider_SubGain, &PixmapSlider::valueChanged, this, &MainGain_Dlg::SLOT_UpdateSubGainToEdit);
    connect(sub, &NumSpin::spinValue_Changed, this, &MainGain_Dlg::SLOT_UpdateSubGainToSlider);
}

MainGain_Dlg::~MainGain_Dlg()
{
    // A focused box commits when its page goes away: not into a
    // half-destroyed panel. Its children speak to nobody from here on.
    m_ui->widget_subGain->removeEventFilter(this);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete m_ui;
}

// Finds the byte in the system block that holds the volume of a main source. Sources 0 to 4 have
// consecutive bytes, so source 3 uses MainVolume + 3; source 6 has a byte of its own. Other codes
// give -1, which callers must test before indexing the block.
int MainGain_Dlg::mainVolumeByte(int code)
{
    if (code >= 0 && code <= 4)
        return SystemByte::MainVolume + code;
    if (code == 6)
        return SystemByte::MainVolumeSource6;
    return -1;
}

QList<int> MainGain_Dlg::currentSubOutputs()
{
    QList<int> subs;
    // Without the cascade unit only the first unit's outputs are searched.
    const int last = g_cascadePresent ? kOutputCount - 1 : kUnitOutputs - 1;
    for (int o = 0; o <= last; ++o) {
        const int type = channelTypeOf(o);
        if (type >= kSubTypeFirst && type <= kSubTypeLast)
            subs.append(o);
    }
    return subs;
}

void MainGain_Dlg::setPageKind(int kind)
{
    m_kind = kind;
    m_background = QColor("#2e2e2e");
    m_ui->widget->setVisible(kind != 1);
    // applyTheme picks images, margins and veil colour by m_kind, so it has to run after the kind
    // is set.
    applyTheme();
}

int MainGain_Dlg::pageKind() const
{
    return m_kind;
}

// --- Main volume -------------------------------------------------------------------

void MainGain_Dlg::storeMainVolume(int value)
{
    holdStatus();
    bool switchedOn = false;
    {
        SystemBlock &block = g_systemBlocks[0];
        const int byte = mainVolumeByte(block[SystemByte::MainSource]);
        if (byte >= 0) {
            // An unchanged value ends here, before the switch-on below. With 40 stored and the
            // main output off, another 40 leaves it off, while 41 is stored and switches it on.
            if (block[byte] == value)
                return;
            block[byte] = quint8(value);
        } else if (value == 0) {
            // The current source has no volume byte, so no volume can be stored. updateMainVolume
            // shows 0 in this case, and 0 changes nothing; a larger value still switches the main
            // output on.
            return;
        }
        if (block[SystemByte::MainOn] == 0) {
            block[SystemByte::MainOn] = 1;
            switchedOn = true;
        }
    }
    if (switchedOn)
        m_ui->QButton_GainMute->setSelected(true);
}

void MainGain_Dlg::SLOT_UpdateGainToEdit(int value)
{
    storeMainVolume(value);
    m_ui->QSP_Gain->setValueChecked(value);
}

void MainGain_Dlg::SLOT_UpdateGainToSlider(int value)
{
    storeMainVolume(value);
    m_ui->QSlider_Gain->setValue(value, false);
}

void MainGain_Dlg::on_QButton_GainMute_clicked()
{
    holdStatus();
    // Selected means that the output is on, so a press stores the opposite of what the button
    // shows.
    const bool on = m_ui->QButton_GainMute->isSelected();
    g_systemBlocks[0][SystemByte::MainOn] = on ? 0 : 1;
    m_ui->QButton_GainMute->setSelected(!on);
}

void MainGain_Dlg::SLOT_GainRedu_clicked()
{
    // Nothing is stored here; a value the slider reports through valueChanged reaches
    // storeMainVolume by way of SLOT_UpdateGainToEdit.
    m_ui->QSlider_Gain->stepDown();
}

void MainGain_Dlg::SLOT_GainAdd_clicked()
{
    m_ui->QSlider_Gain->stepUp();
}

// Refreshes the whole panel from the stored data, as it ends with the subwoofer half. A source
// without a volume byte is shown as 0.
void MainGain_Dlg::updateMainVolume()
{
    int volume = 0;
    bool on = false;
    {
        const SystemBlock &block = g_systemBlocks[0];
        const int byte = mainVolumeByte(block[SystemByte::MainSource]);
        volume = byte >= 0 ? block[byte] : 0;
        on = block[SystemByte::MainOn] != 0;
    }
    m_ui->QSlider_Gain->setValue(volume, false);
    m_ui->QSP_Gain->setValueChecked(volume);
    m_ui->QButton_GainMute->setSelected(on);
    updateSubVolume();
}

// --- Subwoofer volume ----------------------------------------------------------------

bool MainGain_Dlg::storeSubGain(int code)
{
    OutputChanges changes;
    // The types may have changed since the panel was last refreshed.
    m_subOutputs = currentSubOutputs();
    // The subwoofers all receive the same code, so differences between them are lost: gains of 300
    // and 450 both become 400 when 400 is set. A muted one is switched on as well.
    for (int o : m_subOutputs) {
        // A bridged second follows its first through the partner copy.
        if (isBridged(o, true))
            continue;
        changes |= setOutputGain(o, code, ownOutputOnly());
        if (g_workImage.outputs[o].on == 0)
            changes |= setOutputMuted(o, false, ownOutputOnly());
    }
    // With no subwoofer left, the refresh brings up the veil, and false tells the caller to leave
    // its controls as they are.
    if (m_subOutputs.isEmpty()) {
        updateSubVolume();
        return false;
    }
    // The changes of all outputs are collected first, so the display is refreshed once and not per
    // output.
    CH_OutRoute::refreshChanged(changes, false);
    return true;
}

void MainGain_Dlg::SLOT_UpdateSubGainToEdit(int value)
{
    if (!storeSubGain(value))
        return;
    m_ui->QSP_SubGain->setValueChecked(value);
    // The button can be set without reading the outputs again, because storeSubGain has just
    // switched on the muted ones.
    m_ui->QButton_SubMute->setSelected(true);
}

void MainGain_Dlg::SLOT_UpdateSubGainToSlider(int value)
{
    if (!storeSubGain(value))
        return;
    m_ui->QSlider_SubGain->setValue(value, false);
    m_ui->QButton_SubMute->setSelected(true);
}

void MainGain_Dlg::on_QButton_SubMute_clicked()
{
    // The button is selected if at least one subwoofer sounds. With one on and one muted, a press
    // therefore mutes both, and the next press switches both on.
    const bool sounding = m_ui->QButton_SubMute->isSelected();
    OutputChanges changes;
    m_subOutputs = currentSubOutputs();
    for (int o : m_subOutputs)
        if (!isBridged(o, true))
            changes |= setOutputMuted(o, sounding, ownOutputOnly());
    if (m_subOutputs.isEmpty()) {
        updateSubVolume();
        return;
    }
    CH_OutRoute::refreshChanged(changes, false);
    m_ui->QButton_SubMute->setSelected(!sounding);
}

void MainGain_Dlg::updateSubVolume()
{
    int largest = 0;
    bool sounding = false;
    m_subOutputs = currentSubOutputs();
    for (int o : m_subOutputs) {
        // One control stands for several outputs, so it shows the loudest: gains of 300 and 450
        // appear as 450.
        largest = qMax<int>(largest, g_workImage.outputs[o].gain);
        sounding = sounding || g_workImage.outputs[o].on != 0;
    }
    setSubTextColour();
    if (m_subOutputs.isEmpty()) {
        // The size is set here too, since the resize filter runs only when the column changes its
        // size. The controls underneath keep their last values.
        m_noSubVeil->setGeometry(QRect(QPoint(0, 0), m_ui->widget_subGain->size()));
        m_noSubVeil->raise();
        m_noSubVeil->show();
        return;
    }
    m_noSubVeil->hide();
    m_ui->QSlider_SubGain->setValue(largest, false);
    m_ui->QSP_SubGain->setValueChecked(largest);
    m_ui->QButton_SubMute->setSelected(sounding);
}

// --- Delay unit --------------------------------------------------------------------------

void MainGain_Dlg::updateUnitCombo()
{
    // g_delayUnit already holds the unit, so if the new index runs the slot below, the output
    // strips are not updated again.
    m_ui->QCombox_DelayUint->setCurrentIndex(g_delayUnit - SpinDelayMs);
}

void MainGain_Dlg::on_QCombox_DelayUint_currentIndexChanged(int index)
{
    // A cleared box (-1) or a stray item is no unit (index 3 and up would be a gain mode).
    if (index < 0 || index > 2)
        return;
    // The index is the distance from SpinDelayMs, so the unit modes must stay consecutive and in
    // the order of the items. While the guard is up the unit is kept, but the delay page and the
    // input page are still brought into line with it.
    if (g_delayUnit != index + SpinDelayMs && !m_unitGuard) {
        g_delayUnit = index + SpinDelayMs;
        for (int i = 0; i < kOutputCount; ++i)
            if (g_outputEqPage && g_outputEqPage->m_outputStrips[i])
                g_outputEqPage->m_outputStrips[i]->updateDelayUnit();
    }
    if (g_delayForm)
        g_delayForm->syncDelayUnit();
    // Only the output page's panel shows the selector; the input page's own
    // panel is set from there and must not call back.
    if (m_kind == 0 && g_inputEqPage)
        g_inputEqPage->updateDelayUnits();
}

// --- Theme, texts, painting -------------------------------------------------------------

void MainGain_Dlg::setSubTextColour()
{
    // Theme index 1 is the light one and takes black text, the others white. The leading 80 is the
    // alpha value: without a subwoofer the text is drawn half transparent.
    const bool dark = g_themeIndex != 1;
    const bool none = m_subOutputs.isEmpty();
    const char *colour = dark ? (none ? "#80ffffff" : "#fff") : (none ? "#80000000" : "#000");
    // Every set re-polishes the label, and each output switch comes here.
    const QString sheet = QStringLiteral("color:%1").arg(QLatin1String(colour));
    if (m_ui->SubText->styleSheet() != sheet)
        m_ui->SubText->setStyleSheet(sheet);
}

void MainGain_Dlg::applyTheme()
{
    const QString out = g_themeOutputDir;
    const bool inputKind = m_kind != 0;
    const QString groove = out + (inputKind ? QStringLiteral("Input_MainVol_Back") : QStringLiteral("MainVol_Back"));
    for (PixmapSlider *slider : {m_ui->QSlider_Gain, m_ui->QSlider_SubGain}) {
        slider->setGroovePixmaps(groove, groove);
        slider->setThumbPixmaps(out + QStringLiteral("Out_Gain_Thumb"), out + QStringLiteral("Out_Gain_Thumb"));
        if (inputKind)
            slider->setMargins(13, 0, 0, 2);
        else
            slider->setMargins(10, 0, 0, 0);
    }
    const bool gray = g_themeIndex == 1;
    // The leading 99 is an alpha of 153 out of 255, so the controls shine through the veil. The
    // input colours, and the light output colour, match the ones paintEvent fills with; change
    // them together.
    const char *veil = inputKind ? (gray ? "#99EAEAEA" : "#992E2E2E") : (gray ? "#99e0e0e0" : "#99141414");
    m_noSubVeil->setStyleSheet(QStringLiteral("background:%1").arg(QLatin1String(veil)));
    for (myPushButton *b : {m_ui->QButton_GainMute, m_ui->QButton_SubMute})
        b->setPixmaps(out + QStringLiteral("MUTESel"), out + QStringLiteral("MUTESel"), out + QStringLiteral("MUTENormal"),
                      out + QStringLiteral("MUTEFocus"));
    m_ui->QCombox_DelayUint->setPixmaps(g_themeDir + QStringLiteral("HLP/Uint_Normal"),
                                        g_themeDir + QStringLiteral("HLP/Unit_Focus"));
    setSubTextColour();
    update();
}

void MainGain_Dlg::setUnitItems()
{
    const char *const names[] = {QT_TR_NOOP("毫秒"), QT_TR_NOOP("厘米"), QT_TR_NOOP("英寸")};
    ComBoxBtn *box = m_ui->QCombox_DelayUint;
    // Existing items are renamed in place, so the selection survives a language change; missing
    // ones are appended. The order has to follow the unit modes from SpinDelayMs upwards.
    for (int i = 0; i < 3; ++i) {
        if (i < box->count())
            box->setItemText(i, tr(names[i]));
        else
            box->addItem(tr(names[i]));
    }
}

void MainGain_Dlg::retranslate()
{
    // Raised before the items are set again: no unit may come of re-setting them.
    m_unitGuard = true;
    // A second call within the 500 ms restarts the timer, so the guard is counted from the latest
    // one.
    m_unitGuardTimer->start(kUnitGuardMs);
    m_ui->Qlabel_Func_Text->setText(tr("主音量"));
    m_ui->SubText->setText(tr("超低音量"));
    m_ui->label_Db->setText(tr("dB"));
    m_ui->label_SubDb->setText(tr("dB"));
    m_ui->QLabel_DelayUint->setText(tr("单位"));
    setUnitItems();
    m_ui->QSP_Gain->setSpecialValueText(tr("关闭"));
    m_ui->QSP_SubGain->setSpecialValueText(tr("关闭"));
    // Comes after the items, since adding the first item to an empty box can select it. The stored
    // unit decides what is shown.
    m_ui->QCombox_DelayUint->setCurrentIndex(g_delayUnit - SpinDelayMs);
}

bool MainGain_Dlg::eventFilter(QObject *watched, QEvent *event)
{
    // The veil keeps covering the whole column when the layout resizes it.
    if (watched == m_ui->widget_subGain && event->type() == QEvent::Resize)
        m_noSubVeil->setGeometry(QRect(QPoint(0, 0), m_ui->widget_subGain->size()));
    return QWidget::eventFilter(watched, event);
}

void MainGain_Dlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    QColor brush = m_background;
    // The light theme overrides m_background with a colour chosen by page kind; the other themes
    // use the member.
    if (g_themeIndex == 1)
        brush = QColor(m_kind == 0 ? "#e0e0e0" : "#eaeaea");
    painter.setBrush(brush);
    // A strip on the left stays unpainted and shows what lies behind the panel; at scale 1.5 it is
    // 12 pixels wide.
    const int left = int(8 * g_uiScale);
    painter.drawRect(QRect(left, 0, width() - left, height()));
}
