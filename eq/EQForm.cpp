#include "eq/EQForm.h"

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "eq/CCFStatic.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"

// output strips and curve-visibility row
#include "channels/CH_OutRoute.h"
#include "channels/Channel_LineDlg.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

EQForm *g_outputEqPage = nullptr;

EQForm::EQForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EQForm"));
    m_volumePanel = new MainGain_Dlg(this);
    m_volumePanel->setObjectName(QStringLiteral("widget_maingain"));
    g_outputEqPage = this;

    m_curve = new CCFStatic(this);
    m_curve->setObjectName(QStringLiteral("QOutputEQ_Map"));
    m_curve->setMouseTracking(true);
    m_curve->setFocusPolicy(Qt::NoFocus);
    m_curve->applyThemeColours();
    placeCurve();
    buildStripRow();
}

// --- Response curve -----------------------------------------------------
// The curve beside the volume panel, bound to g_currentOutputChannel: laid
// out with the page, reloaded with the record and after a read-all.

void EQForm::placeCurve()
{
    const float s = g_uiScale;
    const int left = int(260 * s);
    m_curve->setGeometry(left, 0, qMax(0, width() - left), int(330 * s));
    m_curve->setupPlot(m_curve->geometry(), 4, g_currentOutputChannel);
}

void EQForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCurve();
    m_curve->refreshCurve(m_curve->selectedItem());
}
// --- end of response curve ---

EQForm::~EQForm()
{
    if (g_outputEqPage == this)
        g_outputEqPage = nullptr;
}

void EQForm::reloadFromRecord(bool keepLock)
{
    Q_UNUSED(keepLock)
    const int current = qBound(0, g_currentOutputChannel, kOutputCount - 1);
    m_curve->setGraphicMode(g_workImage.outputs[current].eqMode != 0, false);
    m_curve->refreshCurve(-1);
    for (CH_OutRoute *strip : m_outputStrips) {
        strip->updateFromImage();
        strip->updatePhaseSpin();
    }
}

void EQForm::retargetCurve()
{
    m_curve->setupPlot(m_curve->geometry(), 4, g_currentOutputChannel);
    m_curve->refreshCurve(-1);
}

void EQForm::updateLayout()
{
    placeCurve();
}

void EQForm::clearBandSelection()
{
    g_selectedEqBand = 0;
}

void EQForm::unlinkAllChannels(bool refresh)
{
    OutputChanges changes;
    {
        LinkDataGuard guard;
        if (refresh)
            changes = clearSolo(); // what resetLinkGroups(true) ends, said for the refresh
        resetLinkGroups(refresh);
    }
    for (CH_OutRoute *strip : m_outputStrips) {
        strip->setTypeButtonLocked(false);
        if (strip->channel() != g_currentOutputChannel)
            strip->setChannelSelected(false);
    }
    CH_OutRoute::refreshChanged(changes, changes.any());
}

void EQForm::setCurrentChannel(int output)
{
    if (output < 0 || output >= kOutputCount)
        return;
    g_currentOutputChannel = output;
    retargetCurve();
    for (CH_OutRoute *strip : m_outputStrips)
        strip->setChannelSelected(strip->channel() == output);
    reloadFromRecord(true);
    if (QWidget *strip = m_outputStrips[output]) {
        QScrollBar *bar = m_stripScroll->horizontalScrollBar();
        const int target = strip->x() + strip->width() / 2 - m_stripScroll->viewport()->width() / 2;
        bar->setValue(qBound(0, target, bar->maximum()));
    }
}

void EQForm::updateChannelButtons()
{
    for (int o = 10; o < kOutputCount; ++o) {
        m_outputStrips[o]->setVisible(isChannelShown(o, true));
        m_outputStrips[o]->setChannel(o);
    }
    m_curveRow->updateVisibleChannels();
}

QList<NumSpin *> EQForm::collectEditableSpins() const
{
    return findChildren<NumSpin *>();
}

bool EQForm::wheelScrollChannels(QWheelEvent *event)
{
    Q_UNUSED(event)
    return false;
}

void EQForm::applyTheme()
{
    m_curve->applyThemeColours();
    for (CH_OutRoute *strip : m_outputStrips)
        strip->applyTheme();
}

void EQForm::retranslate()
{
    for (CH_OutRoute *strip : m_outputStrips)
        strip->retranslateTexts();
}

void EQForm::refreshBands()
{
}

void EQForm::resetOutputMap()
{
}

bool EQForm::buildLinkGroups(int kind)
{
    Q_UNUSED(kind)
    return false;
}

void EQForm::selectLinkedChannels()
{
}

void EQForm::setLinkMode(bool on)
{
    Q_UNUSED(on)
}

void EQForm::updateClipLamps()
{
    const int count = g_cascadePresent ? kOutputCount : kUnitOutputs;
    for (int o = 0; o < count; ++o) {
        const quint8 *lamps = g_lampStatus + (o < kUnitOutputs ? 0 : kLampBytesPerUnit);
        const int bit = o % kUnitOutputs;
        const int word1 = lamps[0] | lamps[1] << 8;
        const int word2 = lamps[2] | lamps[3] << 8;
        const bool f1 = word1 >> bit & 1;
        const bool f2 = word2 >> bit & 1;
        m_outputStrips[o]->showClipLevel(f1 && f2 ? 2 : f1 ? 1 : 0);
    }
}

MainGain_Dlg *EQForm::volumePanel() const
{
    return m_volumePanel;
}

// --- Output strips and curve-visibility row -----------------------------------
// The least the strips need until the page is built around them: the row of
// 24 strips with drag-scrolling, and the curve-visibility row below it.

void EQForm::buildStripRow()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addStretch(1);

    m_stripScroll = new QScrollArea(this);
    m_stripScroll->setObjectName(QStringLiteral("scrollArea"));
    m_stripScroll->setFrameShape(QFrame::NoFrame);
    m_stripScroll->setWidgetResizable(true);
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contents = new QWidget(m_stripScroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *row = new QHBoxLayout(contents);
    row->setMargin(0);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (int j = 0; j < kOutputCount; ++j) {
        auto *strip = new CH_OutRoute(contents);
        strip->setChannel(j);
        strip->setMinimumWidth(220);
        strip->show();
        row->addWidget(strip);
        m_outputStrips[j] = strip;
        connect(strip, &CH_OutRoute::sig_Pressed, this, [this] {
            m_dragStartValue = m_stripScroll->horizontalScrollBar()->value();
            setCursor(Qt::ArrowCursor);
        });
        connect(strip, &CH_OutRoute::mouseMove, this, [this](int dx) {
            QScrollBar *bar = m_stripScroll->horizontalScrollBar();
            bar->setValue(qBound(bar->minimum(), m_dragStartValue - dx, bar->maximum()));
        });
    }
    m_stripScroll->setWidget(contents);
    m_stripScroll->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
    // The strips' controls sit at fixed places: the row gets the designed height.
    m_stripScroll->setMinimumHeight(int(403 * g_uiScale));
    page->addWidget(m_stripScroll);

    m_curveRow = new Channel_LineDlg(this);
    m_curveRow->setObjectName(QStringLiteral("QEQLine_Widget"));
    page->addWidget(m_curveRow);
    updateChannelButtons();
}
