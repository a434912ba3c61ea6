/*
 * Draws one background and a marker behind a row of transparent push buttons that carry the
 * captions. setTexts() builds the row; a segment click or setCurrentIndex() then moves m_index,
 * from which renewCheckedMarks() derives the checked states and paintEvent() the marker's place. A
 * segment click emits clicked(), while setCurrentIndex() stays silent.
 */
#include "widgets/SwitchButton.h"

#include "app/ResourcePixmap.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:#b2b2b2;padding:0px;margin:0px;}"
                                 "                         QPushButton:checked{color:#000;}"));
}

void SwitchButton::setTexts(const QStringList &texts)
{
    m_texts = texts;
    buildRow();
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setText(m_texts.at(i));
    update();
}

// The old buttons and layout go first, since a widget holds one layout at a time. m_whiteLast is
// read only here, so setWhiteLastSegment() has to come before setTexts().
void SwitchButton::buildRow()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    delete m_layout;
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    for (int i = 0; i < m_texts.size(); ++i) {
        auto *button = new QPushButton(this);
        // The object name carries the index that Slot_Btn_Clicked() reads back.
        button->setObjectName(QString::number(i));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &SwitchButton::Slot_Btn_Clicked);
        if (m_whiteLast && i == m_texts.size() - 1)
            button->setStyleSheet(QStringLiteral("color:#fff;"));
        m_layout->addWidget(button);
        m_buttons.append(button);
    }
    renewCheckedMarks();
}

void SwitchButton::renewCheckedMarks()
{
    const int last = m_buttons.size() - 1;
    // With the marker off, the last segment stays unchecked even when it is current: of three
    // segments with m_index 2, none is checked.
    for (int i = 0; i <= last; ++i)
        m_buttons.at(i)->setChecked(i == m_index && (m_markerShown || i != last));
}

void SwitchButton::Slot_Btn_Clicked()
{
    const QObject *button = sender();
    if (!button)
        return;
    m_index = button->objectName().toInt();
    // A click toggles a checkable button, so clicking the current segment would uncheck it; the
    // marks are set afresh from m_index.
    renewCheckedMarks();
    update();
    emit clicked(m_index);
}

void SwitchButton::setCurrentIndex(int index)
{
    // With no buttons, index 3 becomes -1 here and qMax() lifts it to 0.
    if (index >= m_buttons.size())
        index = m_buttons.size() - 1;
    m_index = qMax(0, index);
    renewCheckedMarks();
    update();
}

void SwitchButton::setMarkerShown(bool shown)
{
    m_markerShown = shown;
    renewCheckedMarks();
    update();
}

void SwitchButton::setCornerValue(int value)
{
    m_cornerValue = value;
    update();
}

void SwitchButton::setDividerColor(const QColor &colour)
{
    m_dividerColor = colour;
    update();
}

void SwitchButton::setBackgroundImages(const QString &first, const QString &others)
{
    m_firstBackground = loadPixmap(first);
    m_otherBackground = loadPixmap(others);
    setFixedSize(int(m_firstBackground.width() * g_uiScale), int(m_firstBackground.height() * g_uiScale));
    update();
}

bool SwitchButton::linkMarkerHidden() const
{
    int n = 5;
    if (m_unitCount && g_cascadePresent)
        n = g_secondUnitModel == 1 ? 4 : 5;
    return m_index == n;
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap &background = m_index == 0 ? m_firstBackground : m_otherBackground;
    // An image covers the whole widget, so the rounded box, dividers and marker are skipped.
    if (!background.isNull()) {
        p.drawPixmap(rect(), background);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor("#313131"));
    p.setBrush(QColor("#313131"));
    p.drawRoundedRect(rect(), 2 * m_cornerValue, 2 * m_cornerValue);
    if (m_dividerColor.isValid()) {
        p.setPen(QPen(m_dividerColor, 1));
        // No line follows the last segment: three buttons give two.
        for (int i = 0; i + 1 < m_buttons.size(); ++i) {
            const int x = m_buttons.at(i)->geometry().right();
            p.drawLine(x, 0, x, height());
        }
    }
    // An empty row has m_index 0 but no button to place the marker at.
    if (m_index < 0 || m_index >= m_buttons.size())
        return;
    const QPoint at(m_buttons.at(m_index)->x(), 0);
    if (m_markerShown)
        p.drawPixmap(at, loadPixmap(g_themeOutputDir + QStringLiteral("Oct_Sel")));
    else if (!linkMarkerHidden())
        p.drawPixmap(at, loadPixmap(g_themeButtonDir + QStringLiteral("DelayLinkSel")));
}
