/*
 * Paints a translucent badge from texts prepared beforehand. setOutput fetches the output's delay
 * in all three units and keeps the strings; painting then picks two of them by the current
 * g_delayUnit. A changed delay therefore shows only after setOutput is called again, even for the
 * same output, while a changed unit needs just a repaint.
 */
#include "pages/DelayArrowWidget.h"

#include "app/ThemeManager.h"
#include "channels/CH_Map_Button.h" // the speaker-position names
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/NumSpinMode.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/Units.h"

#include <QPainter>

// The unit names are translated once here and do not follow a later language change.
DelayArrowWidget::DelayArrowWidget(QWidget *parent)
    : QWidget(parent)
    , m_msName(tr("毫秒"))
    , m_cmName(tr("厘米"))
    , m_inchName(tr("英寸"))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(85 * g_uiScale), int(86 * g_uiScale));
    updateTexts();
}

void DelayArrowWidget::setOutput(int output)
{
    m_output = output;
    updateTexts();
    update();
}

void DelayArrowWidget::updateTexts()
{
    // Milliseconds keep three decimals, as in 12.500; the lengths have up to six significant
    // digits without trailing zeros, as in 12.5.
    m_ms = QString::number(delayInUnit(m_output, SpinDelayMs), 'f', 3);
    m_cm = QString::number(delayInUnit(m_output, SpinDelayCm), 'g', 6);
    m_inch = QString::number(delayInUnit(m_output, SpinDelayInch), 'g', 6);
}

QList<QPair<QString, QString>> DelayArrowWidget::shownLines() const
{
    const QPair<QString, QString> ms(m_ms, m_msName), cm(m_cm, m_cmName), inch(m_inch, m_inchName);
    switch (g_delayUnit) {
    case SpinDelayCm: return {ms, inch};
    case SpinDelayInch: return {ms, cm};
    default: return {cm, inch};
    }
}

QString DelayArrowWidget::positionName() const
{
    const int type = channelTypeOf(m_output);
    // A type past the name table gives an empty heading.
    return type < kChannelTypeCount ? g_channelTypeNames[type] : QString();
}

void DelayArrowWidget::paintEvent(QPaintEvent *)
{
    const float s = g_uiScale;
    QPainter p(this);
    p.drawPixmap(rect(), scalePixmap(g_themeDir + QStringLiteral("Sound/DelayAllUint")));
    p.setPen(QColor("#fff"));
    p.drawText(QRect(0, 0, width(), int(30 * s)), Qt::AlignCenter, positionName());
    const QList<QPair<QString, QString>> lines = shownLines();
    // These are text baselines, not top edges.
    const int heights[2] = {int(50 * s), int(75 * s)};
    for (int i = 0; i < lines.size() && i < 2; ++i) {
        p.drawText(int(8 * s), heights[i], lines[i].first);
        p.drawText(int(48 * s), heights[i], lines[i].second);
    }
}
