/*
 * Builds the mixer page and keeps it matched to the unit on screen: ten strips stand for outputs
 * 0..9 of the master unit, or for those from 12 upwards on the second unit. updateChannelLayout
 * carries a change of unit through strips, selectors and captions, reloads the cells with
 * InitMixData, then places the free-standing controls with layoutControls. A group switch writes
 * through switchMixGroup and reloads the strips of the outputs that call returns. Placement has
 * two stages, switches at once and lamps and selectors after a delay, and each stage keeps a key
 * of the geometry it worked from.
 */
#include "pages/MixerForm.h"
#include "ui_MixerForm.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/MixLevels.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/ClipForm.h"
#include "eq/SenForm.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/Mixpainter.h"
#include "widgets/NumSpin.h"
#include "widgets/SpinNavigation.h"
#include "widgets/myPushButton.h"
#include "widgets/LayoutTimer.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>

MixerForm *g_mixerForm = nullptr;

namespace {

constexpr int kLampDelayMs = 200;
constexpr int kScrollMs = 500;

// Input byte shown by caption row i (the cell columns' order).
int rowInputByte(int i)
{
    // The index is unchecked, so i must stay within 0..13.
    return MixRouteWidget::kColumnInputByte[i];
}

int centreY(const QWidget *w)
{
    // QRect::bottom() is top + height - 1, so a widget at y 10 with height 20 gives (10 + 29) / 2
    // = 19.
    const QRect r = w->geometry();
    return (r.top() + r.bottom()) / 2;
}

int centreX(const QWidget *w)
{
    const QRect r = w->geometry();
    return (r.left() + r.right()) / 2;
}

// Bottom of a centred, word-wrapped label's text.
int textBottom(const QLabel *label)
{
    // A negative result means the label has no width-dependent height; its size hint serves
    // instead.
    int h = label->heightForWidth(label->width());
    if (h < 0)
        h = label->sizeHint().height();
    // The text floats in the middle of the label: at y 100, with label height 40 and text height
    // 20, it ends at 100 + 10 + 20 = 130.
    return label->y() + (label->height() - h) / 2 + h;
}

// The lamp a clip form draws, in the clip form's coordinates: its image at
// the left of the lamp label, centred vertically.
QRect drawnLamp(const ClipForm *clip)
{
    const QLabel *lamp = clip->lamp();
    const QPixmap image = lamp->pixmap(Qt::ReturnByValue);
    const QPoint at = lamp->mapTo(clip, QPoint(0, 0));
    // Without an image the whole lamp label counts as the lamp, so placement still has a rectangle
    // to work with.
    if (image.isNull())
        return QRect(at, lamp->size());
    const QSize size = logicalSize(image);
    return QRect(at.x(), at.y() + (lamp->height() - size.height()) / 2, size.width(), size.height());
}

// Top of the lamp drawn by a clip form placed at height y.
int lampTop(const ClipForm *clip, int y)
{
    return y + drawnLamp(clip).top();
}

// Left end of a centred label's widest text line.
int textLeft(const QLabel *label)
{
    // The advance is measured on the raw text, so this suits the plain titles; the input captions
    // contain markup, which would be counted as visible width. The result is capped at the label
    // width because a wrapped line cannot be wider.
    const int w = label->fontMetrics().horizontalAdvance(label->text());
    return centreX(label) - qMin(w, label->width()) / 2;
}

// Reads the current values and writes them back scaled, so it may run only once per layout: a
// second call would scale the scaled margins again.
void scaleLayout(QLayout *layout)
{
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()), scaled(m.bottom()));
    layout->setSpacing(scaled(layout->spacing()));
}

} // namespace

MixerForm::MixerForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MixerForm)
{
    // Set before the children exist, so whatever reads the pointer during construction sees lists
    // that are still being filled.
    g_mixerForm = this;
    m_ui->setupUi(this);
    // Title 0 heads the caption column, which leaves eleven titles for ten strips: strip k belongs
    // to title k + 1 throughout. The lookups need setupUi to have created the labels, and list
    // position must equal the number in the object name.
    for (int k = 0; k <= kStripCount; ++k)
        m_titleLabels.append(findChild<QLabel *>(QStringLiteral("label_title_%1").arg(k)));
    for (int i = 0; i < kInputRows; ++i)
        m_inputLabels.append(findChild<QLabel *>(QStringLiteral("label_input_%1").arg(i)));
    for (int j = 0; j < 6; ++j)
        m_captionSeparators.append(findChild<QLabel *>(QStringLiteral("label_sep_%1").arg(j)));
    scaleDesignSizes();
    applyTitleColours();
    // The page paints its own face; the scroll area would fill it over.
    m_ui->scrollArea->viewport()->setAutoFillBackground(false);
    m_ui->scrollAreaWidgetContents->setAutoFillBackground(false);

    for (int k = 0; k < kStripCount; ++k) {
        auto *strip = new MixRouteWidget(m_ui->scrollAreaWidgetContents);
        strip->setObjectName(QStringLiteral("MixRouteWidget_%1").arg(k));
        m_ui->horizontalLayout_strips->addWidget(strip);
        strip->setOutput(k);
        m_strips.append(strip);
    }

    // Switch order 1..4; the id names the group the slot operates on.
    const int ids[4] = {1, 3, 0, 2};
    for (int j = 0; j < 4; ++j) {
        auto *button = new myPushButton(m_ui->widget_mixtextarea);
        button->setObjectName(QStringLiteral("QBtn_MixInput_%1").arg(j + 1));
        button->setFocusPolicy(Qt::NoFocus);
        // The slot switches on this id, while refreshGroupSwitches goes by list position. Both
        // must name the same inputs: button 0 has id 1 and covers bytes 0..9 in each, button 1 has
        // id 3 and covers bytes 16 and 17.
        button->m_value = ids[j];
        connect(button, &QPushButton::clicked, this, &MixerForm::Slot_MixerSwitch_Clicked);
        m_groupSwitches.append(button);
    }
    setSwitchImages();

    for (int k = 0; k < kStripCount; ++k) {
        // Lamps belong to no layout; they get their places in placeLampsAndSelectors.
        auto *clip = new ClipForm(m_ui->widget_title);
        clip->setCompact(true);
        m_outputClips.append(clip);
    }
    for (int i = 0; i < kInputRows; ++i) {
        auto *clip = new ClipForm(m_ui->widget_mixtextarea);
        clip->setCompact(true);
        m_inputClips.append(clip);
    }
    for (int k = 0; k < 4; ++k) {
        auto *selector = new SenForm(m_ui->scrollAreaWidgetContents);
        // One selector serves a pair of channels, so the four start at 0, 2, 4 and 6.
        selector->setChannel(2 * k);
        // Selectors share their parent with the strips and must stay above them in the stacking
        // order.
        selector->raise();
        m_sensitivity.append(selector);
    }
    updateCaptions();
    for (MixRouteWidget *s : m_strips)
        s->retranslate();
}

MixerForm::~MixerForm()
{
    // A form constructed later may have taken over the pointer; only the current holder clears it.
    if (g_mixerForm == this)
        g_mixerForm = nullptr;
    delete m_ui;
}

void MixerForm::scaleDesignSizes()
{
    m_ui->widget_title->setFixedHeight(scaled(55));
    m_titleLabels[0]->setFixedWidth(scaled(240));
    m_ui->widget_mixtextarea->setMinimumWidth(scaled(100));
    for (QLabel *separator : m_captionSeparators)
        separator->setFixedSize(scaled(170), scaled(30));
    for (QLayout *layout : {static_cast<QLayout *>(m_ui->horizontalLayout_title),
                            static_cast<QLayout *>(m_ui->horizontalLayout_strips),
                            static_cast<QLayout *>(m_ui->verticalLayout_inputs)})
        scaleLayout(layout);
}

QScrollArea *MixerForm::scrollArea() const
{
    return m_ui->scrollArea;
}

Mixpainter *MixerForm::painterWidget() const
{
    return m_ui->scrollAreaWidgetContents;
}

MixRouteWidget *MixerForm::strip(int position) const
{
    // Callers rely on null for a position outside the list, such as -1, instead of checking it
    // themselves.
    return position >= 0 && position < m_strips.size() ? m_strips[position] : nullptr;
}

int MixerForm::stripPosition(int output) const
{
    // Output 15 is strip 3 while the second unit is shown. The result can fall outside 0..9 when
    // the output is not on the page; strip() then returns null.
    return g_showMasterUnit ? output : output - 12;
}

// --- Which outputs the page shows ------------------------------------------------

bool MixerForm::isStripShown(int strip) const
{
    return isChannelShown(g_showMasterUnit ? strip : strip + 12, true);
}

bool MixerForm::isStripShownOrNone(int strip) const
{
    // A negative index means no strip and counts as shown.
    return strip < 0 || isStripShown(strip);
}

QVector<int> MixerForm::pageOutputs() const
{
    int first = 0, count = kStripCount;
    // The second unit's outputs start at 12: models 2 and 3 give 12..21, other models 12..19.
    // Without a cascade the range stays 0..9.
    if (g_cascadePresent && !g_showMasterUnit) {
        first = 12;
        count = g_secondUnitModel == 2 || g_secondUnitModel == 3 ? 10 : 8;
    }
    QVector<int> out;
    for (int n = first; n < first + count; ++n)
        out.append(n);
    return out;
}

// --- Refreshes -------------------------------------------------------------------

void MixerForm::InitMixData()
{
    for (MixRouteWidget *s : m_strips)
        s->refreshCells();
    for (SenForm *selector : m_sensitivity)
        selector->loadFromRecord();
    refreshGroupSwitches();
    updateBridgeOverlays();
    // There may be no main window, in which case the focus list is left alone.
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

void MixerForm::updateChannelLayout()
{
    for (int k = 0; k < kStripCount; ++k) {
        const bool shown = isStripShown(k);
        m_strips[k]->setVisible(shown);
        m_outputClips[k]->setVisible(shown);
        // The output must be set before refreshAll, or the strip would reload the levels of the
        // unit shown before.
        m_strips[k]->setOutput(g_showMasterUnit ? k : k + 12);
        m_strips[k]->refreshAll();
    }
    // The selectors belong to the unit shown, as the strips do.
    for (int k = 0; k < m_sensitivity.size(); ++k)
        m_sensitivity[k]->setChannel((g_showMasterUnit ? 0 : 12) + 2 * k);
    updateCaptions();
    InitMixData();
    layoutControls();
}

void MixerForm::updateCaptions()
{
    const bool master = g_showMasterUnit != 0;
    m_titleLabels[0]->show();
    m_titleLabels[0]->setText(tr("输入增益向导"));
    for (int k = 1; k <= kStripCount; ++k) {
        m_titleLabels[k]->setVisible(isStripShown(k - 1));
        int number = k;
        if (!master)
            number = g_secondUnitModel == 3 && k > 3 ? k + 8 : k + 10;
        m_titleLabels[k]->setText(tr("合频通道") + QString::number(number));
    }
    // The general names are laid down for all 36 bytes first, then bytes 12..17 are overwritten
    // with their own names. Changing the order would lose the special names.
    for (int e = 0; e < 36; ++e)
        m_inputNames[e] = tr("高电平") + QString::number(e + 1);
    m_inputNames[12] = tr("光纤左");
    m_inputNames[13] = tr("光纤右");
    m_inputNames[14] = tr("蓝牙/USBDAC左");
    m_inputNames[15] = tr("蓝牙/USBDAC右");
    m_inputNames[16] = tr("低电平左");
    m_inputNames[17] = tr("低电平右");
    const QString numberColour = g_themeIndex == 1 ? QStringLiteral("#4c4c4c") : QStringLiteral("#bdbdbd");
    for (int i = 0; i < kInputRows; ++i) {
        const int e = rowInputByte(i);
        // Row numbers run on across the units: 1..14 on the master, 15..28 on the second.
        const int n = master ? i + 1 : i + 15;
        // On the second unit the first eight rows are named from the byte plus 9, so byte 0 reads
        // as number 9; later rows use the shared name table.
        const QString name = !master && i <= 7 ? tr("高电平") + QString::number(e + 9) : m_inputNames[e];
        QLabel *label = m_inputLabels[i];
        // Polished first: the theme's style sheet sizes the font, and the
        // colour a small font needs differs.
        label->ensurePolished();
        const QColor colour = readableTextColour(QColor(g_channelColours.value(i)), pageFace(), label->font());
        // Number and name have different colours within one label, hence rich text. The colours
        // are part of the text, so a theme change has to rebuild the captions.
        label->setText(QStringLiteral("<font color='%1'>").arg(numberColour) + QString::number(n)
                       + QStringLiteral("</font> <font color='%1'>").arg(colour.name()) + name
                       + QStringLiteral("</font>"));
    }
}

void MixerForm::updateBridgeOverlays()
{
    // Only the second strip of a pair can be veiled; the pairs are 0/1, 2/3, 4/5 and 6/7.
    for (int k : {1, 3, 5, 7})
        m_strips[k]->updateBridgeOverlay();
}

void MixerForm::updateBridgeOverlay(int strip)
{
    // A negative strip refreshes all four veils.
    if (strip < 0)
        updateBridgeOverlays();
    else if (MixRouteWidget *s = this->strip(strip))
        s->updateBridgeOverlay();
}

void MixerForm::updateClipLamps()
{
    // Each unit has its own block of lamp bytes: two little-endian 16-bit output masks in bytes
    // 0..3, then two 32-bit input masks in bytes 4..11.
    const quint8 *lamps = g_lampStatus + (g_showMasterUnit ? 0 : kLampBytesPerUnit);
    const quint32 outA = quint32(lamps[0] | lamps[1] << 8);
    const quint32 outB = quint32(lamps[2] | lamps[3] << 8);
    auto u32 = [lamps](int at) {
        return quint32(lamps[at]) | quint32(lamps[at + 1]) << 8 | quint32(lamps[at + 2]) << 16
            | quint32(lamps[at + 3]) << 24;
    };
    const quint32 inA = u32(4);
    const quint32 inB = u32(8);
    auto level = [](quint32 a, quint32 b, int bit) {
        const bool first = a >> bit & 1;
        // The second mask only raises a lamp the first has lit. For bit 3, masks 0x08 and 0x08
        // give 2, 0x08 and 0 give 1, and 0 with 0x08 gives 0.
        return first && (b >> bit & 1) ? 2 : first ? 1 : 0;
    };
    for (int k = 0; k < kStripCount; ++k)
        m_outputClips[k]->showClipLevel(level(outA, outB, k));
    // Input bits are numbered by input byte, not by row, so the row has to be translated first;
    // output bits follow strip position directly.
    for (int i = 0; i < kInputRows; ++i)
        m_inputClips[i]->showClipLevel(level(inA, inB, rowInputByte(i)));
}

QList<NumSpin *> MixerForm::spinBoxes()
{
    // Rebuilds the member list that handleKey works from, leaving out bridged outputs and hidden
    // strips, so it has to be called again after either changes.
    const int count = !g_showMasterUnit && isSecondUnitModelA() ? 8 : kStripCount;
    m_spinList.clear();
    for (int k = 0; k < count; ++k) {
        const int n = g_cascadePresent && !g_showMasterUnit ? k + 12 : k;
        if (!isBridged(n, true) && isStripShown(k))
            m_spinList += m_strips[k]->editableSpins();
    }
    return m_spinList;
}

// --- Input groups ----------------------------------------------------------------

bool MixerForm::isInputGroupSilent(int firstByte, int count) const
{
    return isMixGroupSilent(pageOutputs(), firstByte, count);
}

void MixerForm::refreshGroupSwitches()
{
    static const int groups[4][2] = {{0, 10}, {16, 2}, {12, 2}, {14, 2}};
    // Selected means the group is silent. The rows of the table must keep the order in which the
    // constructor created the buttons.
    for (int j = 0; j < 4; ++j)
        m_groupSwitches[j]->setSelected(isInputGroupSilent(groups[j][0], groups[j][1]));
}

void MixerForm::Slot_MixerSwitch_Clicked()
{
    // sender() is null when the slot is called directly rather than by a signal; nothing is
    // switched then.
    auto *button = qobject_cast<myPushButton *>(sender());
    if (!button)
        return;
    const bool s = button->isSelected();
    switch (button->m_value.toInt()) {
    // A selected switch marks a silent group, so the click passes off = !s: selected turns the
    // group on, unselected turns it off.
    case 1: switchInputGroup(0, 10, !s); break;
    case 2: switchInputGroup(14, 2, !s); break;
    case 3: switchInputGroup(16, 2, !s); break;
    case 0: switchInputGroup(12, 2, !s); break;
    default: break;
    }
    button->setSelected(!s);
}

void MixerForm::switchInputGroup(int firstByte, int count, bool off)
{
    // switchMixGroup returns the outputs to reload; those without a strip on the page are skipped.
    for (int n : switchMixGroup(pageOutputs(), firstByte, count, off))
        if (MixRouteWidget *s = strip(stripPosition(n)))
            s->refreshCells();
}

// --- Scrolling, keys, highlight --------------------------------------------------

void MixerForm::scrollToSelectedInput(const QWidget *focusedBox)
{
    QWidget *viewport = m_ui->scrollArea->viewport();
    if (focusedBox && viewport->isAncestorOf(focusedBox)) {
        // The box is translated into viewport coordinates so that it can be compared with the
        // visible rectangle.
        const QRect box(focusedBox->mapTo(viewport, QPoint(0, 0)), focusedBox->size());
        if (viewport->rect().contains(box)) {
            // An earlier scroll would carry the box away from the pointer.
            if (m_scrollAnimation)
                m_scrollAnimation->stop();
            return;
        }
    }
    QScrollBar *bar = m_ui->scrollArea->verticalScrollBar();
    const int c = g_mixerSelectedColumn;
    // Rows 0..4 scroll to the top and rows from 11 to the very end. Between them a row counts 75
    // design pixels: row 5 at scale 1.5 gives 562.
    int target = 0;
    if (c >= 11)
        target = bar->maximum();
    else if (c >= 5)
        target = int(c * 75 * g_uiScale);
    // One animation at a time: a drag's steps would otherwise pile them up,
    // each pulling the bar toward its own start value.
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    auto *animation = new QPropertyAnimation(bar, "sliderPosition", this);
    animation->setDuration(kScrollMs);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve(QEasingCurve::BezierSpline));
    // The animation deletes itself when it stops; the QPointer then turns null, so the checks
    // above never reach a dead object.
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool MixerForm::handleKey(QKeyEvent *event)
{
    // Uses the list from the latest spinBoxes() call. Before any such call it is empty and the key
    // is left to the caller.
    if (!event || !focusedSpin(m_spinList))
        return false;
    navigateSpins(m_spinList, event->key(), true);
    return true;
}

void MixerForm::highlightStrip(int strip)
{
    if (MixRouteWidget *old = this->strip(g_mixerSelectedColumn))
        old->setHighlighted(false);
    if (MixRouteWidget *s = this->strip(strip))
        s->setHighlighted(true);
    g_mixerSelectedColumn = strip;
}

void MixerForm::refreshView()
{
}

// --- Placement, theme, texts -----------------------------------------------------

void MixerForm::layoutControls()
{
    QLabel *label0 = m_inputLabels[0];
    myPushButton *first = m_groupSwitches[0];
    const int x = label0->width() / 2 - first->width() / 2 + scaled(13);
    // The switch ends 20 scaled pixels above the caption's centre: centre 200 and height 30 at
    // scale 1 put its top at 150.
    auto top = [first](QLabel *l) { return centreY(l) - first->height() - scaled(20); };
    // Above the first name the text area ends: at large scales the switch
    // would stand partly outside it.
    m_groupSwitches[0]->move(x, qMax(0, top(label0) + scaled(8)));
    m_groupSwitches[1]->move(x, top(m_inputLabels[8]));
    m_groupSwitches[2]->move(x, top(m_inputLabels[10]));
    m_groupSwitches[3]->move(x, top(m_inputLabels[12]) - scaled(5));
    m_strips[0]->updateSeparatorPositions();
    // All strips share the same rows, so the first one supplies the lines for the whole
    // background.
    m_ui->scrollAreaWidgetContents->linePositions = m_strips[0]->separatorYs();
    m_controlsPlacedFor = placementKey();
    // The delay gives the layouts time to settle. The key is computed anew when the timer fires,
    // so repeated calls that find nothing moved end early.
    LayoutTimer::singleShot(kLampDelayMs, this, [this] { placeLampsAndSelectors(); });
    update();
    m_ui->scrollAreaWidgetContents->update();
}

void MixerForm::layoutControlsIfMoved()
{
    if (placementKey() != m_controlsPlacedFor)
        layoutControls();
}

QByteArray MixerForm::placementKey() const
{
    // The key holds what placement depends on, not the resulting positions, so moving the controls
    // does not change it. It consists of raw memory bytes and is good only for comparing within
    // one run.
    QByteArray key;
    auto add = [&key](const void *data, int size) { key.append(static_cast<const char *>(data), size); };
    auto addRect = [&add](const QRect &r) {
        const int ints[] = {r.x(), r.y(), r.width(), r.height()};
        add(ints, sizeof ints);
    };
    auto addLabel = [&](const QLabel *label) {
        addRect(label->geometry());
        // The terminating zero keeps neighbouring strings apart; otherwise "ab" and "c" would give
        // the same bytes as "a" and "bc".
        key.append(label->text().toUtf8()).append('\0');
        key.append(label->font().key().toUtf8()).append('\0');
    };
    const double scale = g_uiScale;
    add(&scale, sizeof scale);
    const int ints[] = {g_languageCode, m_ui->widget_mixtextarea->width(), m_groupSwitches[0]->width(),
                        m_groupSwitches[0]->height()};
    add(ints, sizeof ints);
    for (const QLabel *label : m_inputLabels + m_titleLabels)
        addLabel(label);
    for (const QLabel *separator : m_strips[0]->separators())
        addRect(separator->geometry());
    for (const ClipForm *clip : m_outputClips + m_inputClips)
        addRect(drawnLamp(clip));
    return key;
}

void MixerForm::placeLampsAndSelectors()
{
    // Nothing they are placed by has moved: they stand where they belong.
    QByteArray key = placementKey();
    if (key == m_lampsPlacedFor)
        return;
    m_lampsPlacedFor = std::move(key);
    const int textWidth = m_ui->widget_mixtextarea->width();
    // Selector k stands level with caption 2k, the first row of its pair; the last one sits 10
    // scaled pixels higher.
    for (int k = 0; k < m_sensitivity.size(); ++k)
        m_sensitivity[k]->move(textWidth - scaled(75),
                               centreY(m_inputLabels[2 * k]) - scaled(k == 3 ? 18 : 8));
    for (int k = 0; k < kStripCount; ++k) {
        // Level with the title, just before its text: under it the lamp
        // would cover the middle of the name.
        QLabel *title = m_titleLabels[k + 1];
        const QRect lamp = drawnLamp(m_outputClips[k]);
        // QRect::right() is the last pixel inside, hence the extra 1. With text starting at 100
        // and a lamp spanning 0..19 at scale 1, the form moves to 74, the lamp covers 74..93 and
        // six pixels stay free.
        m_outputClips[k]->move(textLeft(title) - scaled(6) - lamp.right() - 1,
                               centreY(title) - lamp.top() - lamp.height() / 2);
    }
    for (int i = 0; i < kInputRows; ++i) {
        QLabel *label = m_inputLabels[i];
        const int lower = (i == 12 || i == 13) && g_languageCode == 1 ? scaled(10) : 0;
        int y = centreY(label) - scaled(5) + lower;
        // A name wrapped onto a second line would run into the lamp.
        y += qMax(0, textBottom(label) + scaled(2) - lampTop(m_inputClips[i], y));
        m_inputClips[i]->move(centreX(label) - scaled(40), y);
    }
}

void MixerForm::setSwitchImages()
{
    const QString dir = g_themeDir + QStringLiteral("MixInput/");
    for (myPushButton *b : m_groupSwitches)
        b->setPixmaps(dir + QStringLiteral("mixer_on"), dir + QStringLiteral("mixer_on"), dir + QStringLiteral("mixer_off"));
}

void MixerForm::applyTitleColours()
{
    m_titleLabels[0]->ensurePolished(); // its font, from the theme
    const QColor title = readableTextColour(QColor(g_themeIndex == 1 ? "#daa200" : "#ffbe00"), pageFace(),
                                            m_titleLabels[0]->font());
    m_titleLabels[0]->setStyleSheet(QStringLiteral("color:%1;").arg(title.name()));
    // #bdbdbd is near the gray page's own face (#eaeaea): a dark grey there.
    const QString others = g_themeIndex == 1 ? QStringLiteral("color:#4c4c4c;") : QStringLiteral("color:#bdbdbd;");
    for (int k = 1; k < m_titleLabels.size(); ++k)
        m_titleLabels[k]->setStyleSheet(others);
}

void MixerForm::applyTheme()
{
    applyTitleColours();
    // Besides the names this renews the colours embedded in the caption text.
    updateCaptions();
    for (MixRouteWidget *s : m_strips)
        s->applyTheme();
    for (SenForm *selector : m_sensitivity)
        selector->applyTheme();
    for (ClipForm *clip : m_outputClips + m_inputClips)
        clip->applyTheme();
    // The switches load their images once; a theme change must reload them.
    setSwitchImages();
    update();
}

void MixerForm::retranslate()
{
    for (int k = 0; k < kStripCount; ++k) {
        m_strips[k]->retranslate();
        m_outputClips[k]->retranslate();
    }
    updateCaptions();
    // Names of another length wrap differently: the lamps follow them.
    if (isVisible())
        layoutControls();
}

// Serves both as the painted background and as the reference for readable text colours; a face
// painted in another colour would invalidate that contrast.
QColor MixerForm::pageFace()
{
    return QColor(g_themeIndex == 1 ? "#eaeaea" : "#2e2e2e");
}

void MixerForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool gray = g_themeIndex == 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pageFace());
    // Leaves 8 pixels free on each side: at width 1000 the face covers 8..991.
    painter.drawRect(QRect(8, 0, width() - 16, height()));
    painter.setPen(QColor(gray ? "#898989" : "#5a5a5a"));
    // The rule sits in the gap between titles and scroll area, following the latter wherever the
    // layout puts it.
    const int y = m_ui->scrollArea->geometry().top() - 6;
    painter.drawLine(40, y, width() - 50, y);
}
