#include "eq/EQForm.h"

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "eq/CCFStatic.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"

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
    Q_UNUSED(refresh)
}

void EQForm::setCurrentChannel(int output)
{
    g_currentOutputChannel = output;
    retargetCurve();
}

void EQForm::updateChannelButtons()
{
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
}

void EQForm::retranslate()
{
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
}

MainGain_Dlg *EQForm::volumePanel() const
{
    return m_volumePanel;
}
