/*
 * Stacks mixer cells into a vertical strip for one output and hands output changes, refreshes and
 * theme changes on to them. A fixed table links each cell's position to its input byte.
 * setOutput() has to come before refreshCells(), since cells without an output skip the refresh. A
 * label laid over the strip covers it while its output is the second of a bridged pair.
 */
#include "pages/MixRouteWidget.h"
#include "ui_MixRouteWidget.h"

#include "app/ShellGlobals.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "pages/MixControl.h"

#include <QVBoxLayout>

// Index is the position in the strip, value is the input byte: position 8 edits byte 16 and
// position 10 edits byte 12. The tooltips in retranslate() follow the same order, so change both
// together.
const int MixRouteWidget::kColumnInputByte[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 12, 13, 14, 15};

namespace {

// Separator height between cell pairs; the caption column's are the same.
constexpr int kSeparatorHeight = 30;

} // namespace

MixRouteWidget::MixRouteWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MixRouteWidget)
{
    m_ui->setupUi(this);
    const float s = g_uiScale;
    auto *column = new QVBoxLayout(m_ui->widget_mixer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int c = 0; c < kCellCount; ++c) {
        auto *cell = new MixControl(m_ui->widget_mixer);
        cell->setObjectName(QStringLiteral("MixControl_%1").arg(c));
        cell->setInput(kColumnInputByte[c], c);
        column->addWidget(cell);
        m_cells.append(cell);
        // A separator follows positions 1, 3, 5 and so on, which closes each pair, but not the
        // last cell.
        if (c % 2 == 1 && c != kCellCount - 1) {
            auto *separator = new QLabel(m_ui->widget_mixer);
            separator->setFixedHeight(int(kSeparatorHeight * s));
            column->addWidget(separator);
            m_separators.append(separator);
        }
    }
    m_ui->label_mixer_ch->setFixedHeight(int(60 * s));
    m_ui->widget_clip->setFixedHeight(int(70 * s));
    m_ui->label_mixer_ch->hide();
    m_ui->widget_clip->hide();
    if (!g_clipIcons.isEmpty())
        m_ui->label_CLIP_ICO->setPixmap(g_clipIcons.first());
    // The overlay is a direct child outside the layout, so it can lie on top of the cells.
    // updateBridgeOverlay() has to size it.
    m_overlay = new QLabel(this);
    m_overlay->setObjectName(QStringLiteral("MixerCtrlBK"));
    m_overlay->raise();
    m_overlay->hide();
}

MixRouteWidget::~MixRouteWidget()
{
    delete m_ui;
}

MixControl *MixRouteWidget::cell(int column) const
{
    // Gives null for a position outside the strip, which refreshCell() relies on to ignore such a
    // column.
    return column >= 0 && column < m_cells.size() ? m_cells[column] : nullptr;
}

void MixRouteWidget::setOutput(int output)
{
    m_output = output;
    for (MixControl *c : m_cells)
        c->setOutput(output);
}

void MixRouteWidget::refreshCells()
{
    for (MixControl *c : m_cells)
        c->refreshFromImage();
}

void MixRouteWidget::refreshCell(int column)
{
    if (MixControl *c = cell(column))
        c->refreshFromImage();
}

void MixRouteWidget::refreshAll()
{
    retranslate();
    refreshCells();
}

// The texts depend on m_output and on which unit is shown, so this has to run again when either
// changes.
void MixRouteWidget::retranslate()
{
    m_ui->label_mixer_ch->setText(tr("合频通道") + QString::number(m_output + 1));
    m_ui->label_clip2->setText(tr("削波"));
    m_ui->label_CLIP_ICO->setText(QString());
    // The slave page numbers its high-level inputs after the first unit's.
    int offset = 1;
    // With the second unit shown, the first eight tooltips count 9 to 16 if a cascaded unit of
    // model 1 is present, otherwise 11 to 18.
    if (!g_showMasterUnit)
        offset = g_cascadePresent && g_secondUnitModel == 1 ? 9 : 11;
    for (int c = 0; c < 8; ++c)
        m_cells[c]->setToolTip(tr("高电平") + QString::number(c + offset));
    m_cells[8]->setToolTip(tr("低电平左"));
    m_cells[9]->setToolTip(tr("低电平右"));
    m_cells[10]->setToolTip(tr("光纤左"));
    m_cells[11]->setToolTip(tr("光纤右"));
    m_cells[12]->setToolTip(tr("蓝牙/USBDAC左"));
    m_cells[13]->setToolTip(tr("蓝牙/USBDAC右"));
}

void MixRouteWidget::applyTheme()
{
    for (MixControl *c : m_cells)
        c->applyTheme();
}

void MixRouteWidget::updateBridgeOverlay()
{
    if (!m_overlay)
        return;
    // No layout sizes the overlay, so this method must be called again after the strip is resized.
    m_overlay->setGeometry(0, 0, width() * 2, height());
    if (isBridged(m_output, true)) {
        // On top, the label keeps mouse clicks from reaching the cells beneath it.
        m_overlay->raise();
        m_overlay->show();
    } else {
        m_overlay->hide();
    }
}

QList<NumSpin *> MixRouteWidget::editableSpins() const
{
    QList<NumSpin *> out;
    for (MixControl *c : m_cells)
        if (!c->isHidden())
            out.append(c->levelSpin());
    return out;
}

void MixRouteWidget::updateSeparatorPositions()
{
    m_separatorYs.clear();
    for (QLabel *separator : m_separators) {
        const QRect r = separator->geometry();
        // Centre of the separator plus a scaled shift of 10. At scale 1, top 100 and bottom 129
        // give 229 / 2 = 114 in whole numbers, then 124.
        m_separatorYs.append(int((r.top() + r.bottom()) / 2 + 10 * g_uiScale));
    }
}

void MixRouteWidget::setHighlighted(bool on)
{
    // Every set re-polishes the label, also with the same text.
    const QString sheet =
        QStringLiteral("background:%1;color:#82888f;").arg(on ? QStringLiteral("#3b3a3a") : QStringLiteral("#292929"));
    if (m_ui->label_mixer_ch->styleSheet() != sheet)
        m_ui->label_mixer_ch->setStyleSheet(sheet);
}

void MixRouteWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Before the strip is first shown the layout may not have placed the separators, so they are
    // measured here. Later layout changes need another call.
    updateSeparatorPositions();
}
