/*
 * Shows one input channel as a strip and turns its delay, phase and group clicks into changes of
 * g_workImage and the link groups; the widgets mirror those values. A delay edit from the spin or
 * slider is compared with the stored delay, copied to the other widget and applied as a difference
 * through setInputDelay. That call returns the inputs it changed, and their strips refresh through
 * g_inputEqPage. setChannel binds the strip first, since the update methods read by m_channel. The
 * clip lamp runs apart from this on its own timer.
 */
#include "channels/CH_InRoute.h"

#include "ui_CH_InRoute.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "channels/EditCore.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/InputEQForm.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kClipHoldMs = 3000;

// Null when there is no input page or the index is out of range, so refreshDelays can simply skip
// such inputs.
CH_InRoute *stripOf(int input)
{
    if (!g_inputEqPage || input < 0 || input >= kInputCount)
        return nullptr;
    return g_inputEqPage->m_inputStrips[input];
}

int readDelay(int input)
{
    return g_workImage.inputs[input].delay;
}

QString unitText(int mode)
{
    switch (mode) {
    case SpinDelayMs: return QStringLiteral("ms");
    case SpinDelayCm: return QStringLiteral("cm");
    case SpinDelayInch: return QStringLiteral("inch");
    default: return QString();
    }
}

} // namespace

CH_InRoute::CH_InRoute(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CH_InRoute)
{
    m_ui->setupUi(this);
    m_channel = 0;
    m_pressed = false;
    m_ui->QCH_B_Pharse->setTexts(tr("正相"), tr("反相"));
    m_ui->QBtn_bypass->setTexts(tr("重置"), tr("恢复"));
    for (int k = 0; k < 3; ++k) {
        // Button 1 gets value 0 and caption A, button 3 value 2 and C. Slot_GroundBtn_Clicked
        // reads that value back from the sender.
        auto *button = findChild<myPushButton *>(QStringLiteral("QBtn_Groud_%1").arg(k + 1));
        Q_ASSERT(button);
        button->m_value = k;
        button->setTexts(QString(QChar('A' + k)));
        connect(button, &QPushButton::clicked, this, &CH_InRoute::Slot_GroundBtn_Clicked);
        m_groupButtons.append(button);
    }
    // Needs m_groupButtons filled, since it skins the buttons from that list. The clip timer is
    // created further down, which is why applyTheme tests it for null.
    applyTheme();

    PixmapSlider *slider = m_ui->QSlider_Delay;
    slider->setRange(0, kInputDelayMax);
    // The same air at the bottom: at 0 the handle stops above "-".
    slider->setMargins(0, 5, 0, 5);
    slider->setBuddy(m_ui->QSpin_CH_Delay, true);
    NumSpin *spin = m_ui->QSpin_CH_Delay;
    spin->setLimits(0, kInputDelayMax);
    spin->setMode(g_delayUnit);
    if (!g_clipIcons.isEmpty())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));

    const float s = g_uiScale;
    m_ui->widget_clip->setFixedHeight(int(35 * s));
    m_ui->widget->setFixedWidth(int(160 * s));
    m_ui->QBtn_Delay_Add->setFixedSize(int(34 * s), int(34 * s));
    m_ui->QBtn_Delay_Redu->setFixedSize(int(34 * s), int(34 * s));
    // Its design size scaled: a strip shown before the window scales its
    // children is polished first, and at a scale above 1 the style sheet's
    // scaled least height would make the box the window then scales again.
    spin->setFixedSize(int(73 * s), int(30 * s));

    // Connected after the range, limits and unit are set, so that setup does not reach the edit
    // handlers.
    connect(spin, qOverload<int, int>(&NumSpin::spinValue_Changed), this,
            [this](int value, int) { On_SPDelay_Changed(value); });
    connect(slider, &PixmapSlider::valueChanged, this, &CH_InRoute::On_SliderDelay_Changed);
    connect(m_ui->QBtn_Delay_Add, &CustomButton::mouseClicked, this, &CH_InRoute::QBtn_Delay_Add_clicked);
    connect(m_ui->QBtn_Delay_Redu, &CustomButton::mouseClicked, this, &CH_InRoute::QBtn_Delay_Redu_clicked);

    m_clipTimer = new QTimer(this);
    connect(m_clipTimer, &QTimer::timeout, this, [this] {
        m_clipTimer->stop();
        if (!g_clipIcons.isEmpty())
            m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    });
}

CH_InRoute::~CH_InRoute()
{
    m_clipTimer->stop();
    // Hiding the children on the way out commits a focused spin: it must
    // not reach this half-destroyed strip.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Frees only the holder of the widget pointers; the widgets are children of this strip and go
    // with QWidget's destructor.
    delete m_ui;
}

// --- Binding and refreshes ------------------------------------------------------

QString CH_InRoute::inputName(int n)
{
    if (n < 0 || n >= kInputCount)
        return QString();
    // The second unit's high-level inputs carry on the first unit's numbering.
    if (n >= kUnitInputs && n <= 28)
        return tr("高电平") + QString::number(n - 9);
    return g_inputChannelNames[n < kUnitInputs ? n : n - kUnitInputs];
}

// Only binds and captions the strip: delay, phase and group faces still show the former input
// until updateFromImage and updateGroupButtons run. An index out of range leaves the old binding.
void CH_InRoute::setChannel(int n)
{
    if (n < 0 || n >= kInputCount)
        return;
    m_channel = n;
    const int local = n < kUnitInputs ? n : n - kUnitInputs;
    m_ui->QButton_CH->setFontPixelSize(local == 14 || local == 15 ? 15 : 20);
    m_ui->QButton_CH->setTexts(inputName(n), QString());
    m_ui->QButton_CH->setSelected(n == g_currentInputChannel);
    m_ui->QSpin_CH_Delay->Route = n;
    m_ui->label_clip->setVisible(n == 0);
}

void CH_InRoute::setChannelSelected(bool selected)
{
    m_ui->QButton_CH->setSelected(selected);
    update();
}

void CH_InRoute::updateFromImage()
{
    int phase = g_workImage.inputs[m_channel].phase;
    m_ui->QCH_B_Pharse->setSelected(phase != 0);
    updateDelay();
}

int CH_InRoute::storedDelay() const
{
    return readDelay(m_channel);
}

// The edit handlers ignore a value equal to the stored one, so a widget that signals the value set
// here starts no new edit.
void CH_InRoute::updateDelay()
{
    const int delay = storedDelay();
    m_ui->QSpin_CH_Delay->setValueChecked(delay);
    m_ui->QSlider_Delay->setValue(delay, false);
    m_ui->QBtn_bypass->setSelected(delay != 0);
}

void CH_InRoute::updateDelayUnit()
{
    m_ui->QSpin_CH_Delay->setMode(g_delayUnit, false);
    m_ui->QSpin_CH_Delay->setValueChecked(storedDelay());
    const QString unit = unitText(g_delayUnit);
    if (!unit.isEmpty())
        m_ui->label_Db->setText(unit);
}

void CH_InRoute::updateGroupButtons()
{
    // Stored groups count from 1 and buttons from 0: group 2 lights the second button, B, and a
    // value outside 1 to 3 lights none.
    const int group = g_inputLinkGroup[m_channel];
    for (int k = 0; k < m_groupButtons.size(); ++k)
        m_groupButtons[k]->setSelected(group == k + 1);
}

void CH_InRoute::refreshDelays(const QVector<int> &inputs)
{
    for (int i : inputs)
        if (CH_InRoute *strip = stripOf(i))
            strip->updateDelay();
}

// --- Edits ----------------------------------------------------------------------

void CH_InRoute::delayEdited(int delay)
{
    // Taken before anything is stored: 125 over a stored 120 gives 5, which applyDelayChange adds
    // to the image value.
    m_delayDelta = delay - storedDelay();
    applyDelayChange();
}

void CH_InRoute::On_SPDelay_Changed(int nDelay)
{
    if (nDelay == storedDelay())
        return;
    m_ui->QSlider_Delay->setValue(nDelay, false);
    delayEdited(nDelay);
}

void CH_InRoute::On_SliderDelay_Changed(int nDelay)
{
    if (nDelay == storedDelay())
        return;
    m_ui->QSpin_CH_Delay->setValueChecked(nDelay);
    delayEdited(nDelay);
}

// Moves only the slider; the edit follows from its valueChanged signal, so the button takes the
// same path as a drag.
void CH_InRoute::QBtn_Delay_Add_clicked()
{
    m_ui->QSlider_Delay->stepUp();
}

void CH_InRoute::QBtn_Delay_Redu_clicked()
{
    m_ui->QSlider_Delay->stepDown();
}

void CH_InRoute::applyDelayChange()
{
    QVector<int> changed;
    int delay;
    changed = setInputDelay(m_channel, g_workImage.inputs[m_channel].delay + m_delayDelta);
    // Read again after the call, so the reset face follows what was stored rather than what was
    // asked for. The spin and slider were already matched by the handlers, which leaves only the
    // other strips to refresh.
    delay = g_workImage.inputs[m_channel].delay;
    m_ui->QBtn_bypass->setSelected(delay != 0);
    changed.removeAll(m_channel);
    refreshDelays(changed);
}

// Connected by setupUi through its name, like the other on_..._clicked slots here, so renaming the
// slot or the widget cuts the click off. No spin or slider handler ran before it, so updateDelay
// has to refresh this strip too.
void CH_InRoute::on_QBtn_bypass_clicked()
{
    QVector<int> changed = resetInputDelay(m_channel, m_ui->QBtn_bypass->isSelected());
    updateDelay();
    changed.removeAll(m_channel);
    refreshDelays(changed);
}

void CH_InRoute::Slot_GroundBtn_Clicked()
{
    auto *button = qobject_cast<myPushButton *>(sender());
    if (!button)
        return;
    const int k = button->m_value.toInt();
    toggleInputDelayGroup(m_channel, k);
    updateGroupButtons();
}

void CH_InRoute::on_QCH_B_Pharse_clicked()
{
    // The handler flips the face itself, from the state before the click. The phase is set for
    // this input alone, whatever its link group.
    const bool inverted = !m_ui->QCH_B_Pharse->isSelected();
    g_workImage.inputs[m_channel].phase = inverted ? 1 : 0;
    m_ui->QCH_B_Pharse->setSelected(inverted);
}

void CH_InRoute::on_QButton_CH_clicked()
{
    const int n = m_channel;
    if (n == g_currentInputChannel)
        return;
    if (g_inputEqPage)
        g_inputEqPage->setCurrentChannel(n);
    if (!g_cascadePresent)
        return;
    // With the first unit shown, an input from kUnitInputs up belongs to the wrong unit:
    // g_showMasterUnit turns 0 before the main window refreshes its buttons and pages.
    const bool wrongUnit = (n >= kUnitInputs && g_showMasterUnit) || (n < kUnitInputs && !g_showMasterUnit);
    if (!wrongUnit)
        return;
    g_showMasterUnit = n < kUnitInputs ? 1 : 0;
    if (Zentor *main = mainWindow()) {
        main->updateMasterSlaveButtons();
        main->refreshRoutingPages(2);
    }
}

// --- Clip lamp, theme, texts ------------------------------------------------------

void CH_InRoute::showClipLevel(int level)
{
    // Only a lamp level lights the lamp; anything else from the status is noise.
    if (level <= 0)
        return;
    // Starting a running timer restarts it: levels at 0 and 2000 ms keep the lamp on until 5000
    // ms. A level without an icon still extends the time but leaves the picture.
    m_clipTimer->start(kClipHoldMs);
    if (level < g_clipIcons.size())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(level));
}

void CH_InRoute::applyTheme()
{
    const bool dark = g_themeIndex == 0;
    const QColor T = dark ? QColor("#fff") : QColor("#000");
    const QColor white("#fff");
    m_delayImageDir = g_themeDir + QStringLiteral("Delay_Uint/");
    const QString out = g_themeOutputDir;
    m_ui->QCH_B_Pharse->setPixmaps(out + "PHASENORMAL", out + "PHASEFOCUS", out + "PHASESEL", out + "PHASESEL");
    // Selected under the pointer the face stays the amber one: white there.
    m_ui->QCH_B_Pharse->setTextColors(T, lightHoverCaption(), white, white);
    const QString button = g_themeButtonDir;
    m_ui->QButton_CH->setPixmaps(button + "CHRouteNormal", button + "CHRouteFocus", button + "CHRouteSel",
                                 button + "CHRouteSel");
    m_ui->QButton_CH->setTextColors(T, white, white);
    m_ui->QSlider_Delay->setGroovePixmaps(g_themeDir + "HLP/Slider_Focus", g_themeDir + "HLP/Slider_Normal");
    m_ui->QSlider_Delay->setThumbPixmaps(out + "Out_Gain_Thumb", out + "Out_Gain_Thumb");
    const QColor resetText = dark ? QColor("#acacac") : T;
    m_ui->QBtn_bypass->setPixmaps(g_themeDir + "HLP/numbox_bk", g_themeDir + "HLP/numbox_bk",
                                  g_themeDir + "HLP/numbox_focus");
    // The restore face is the deep blue of the active faces: white reads there.
    m_ui->QBtn_bypass->setTextColors(resetText, resetText, white, white);
    for (myPushButton *b : m_groupButtons) {
        b->setPixmaps(m_delayImageDir + "Ground_Normal", m_delayImageDir + "Ground_Focus",
                      m_delayImageDir + "Ground_Sel");
        b->setTextColors(T, lightHoverCaption(), QColor("#FFF"), QColor("#FFF"));
    }
    // A lit lamp is left alone; when its time runs out, the timer puts in the idle icon from the
    // current set.
    if (!g_clipIcons.isEmpty() && !(m_clipTimer && m_clipTimer->isActive()))
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    update();
}

void CH_InRoute::retranslateTexts()
{
    m_ui->label_clip->setText(tr("削波"));
    m_ui->label_CLIP_ICO->setText(QString());
    // QLabel::setText drops the pixmap, so the idle icon is set again after it.
    if (!g_clipIcons.isEmpty() && !m_clipTimer->isActive())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(0));
    m_ui->QCH_B_Pharse->setTexts(tr("正相"), tr("反相"));
    m_ui->QBtn_bypass->setTexts(tr("重置"), tr("恢复"));
    m_ui->QButton_CH->setTexts(inputName(m_channel), QString());
}

// --- Drag-scrolling ----------------------------------------------------------------

void CH_InRoute::mousePressEvent(QMouseEvent *event)
{
    // Inputs are never bridged: every left press starts a drag.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // Screen coordinates, because the strip itself may shift under the pointer during a scroll,
    // which would falsify a local x.
    m_pressX = qRound(event->screenPos().x());
    event->accept();
    emit sig_Pressed();
}

void CH_InRoute::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pressed = false;
}

void CH_InRoute::mouseMoveEvent(QMouseEvent *event)
{
    // Reports the whole distance since the press, not the last step: 385 after a press at 400
    // gives -15. While a second button is held, nothing is emitted.
    if (m_pressed && event->buttons() == Qt::LeftButton)
        emit mouseMove(qRound(event->screenPos().x()) - m_pressX);
}
