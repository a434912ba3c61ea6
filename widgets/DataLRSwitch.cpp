/*
 * Steps an index through a list of texts and shows the current one between two arrows. The setter
 * and the arrow slots hide the left arrow at the first text and the right one at the last, but
 * only the slots emit valueChanged(). The texts must be set before the index, since
 * setValueTexts() leaves the label and arrows as they are.
 */
#include "widgets/DataLRSwitch.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "widgets/myPushButton.h"
#include "widgets/LayoutTimer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

DataLRSwitch::DataLRSwitch(QWidget *parent)
    : QWidget(parent)
    , m_left(new myPushButton(this))
    , m_right(new myPushButton(this))
    , m_label(new QLabel(this))
    , m_veil(new QLabel(this))
{
    const QString hlp = g_themeDir + QStringLiteral("HLP/");
    m_left->setPixmaps(hlp + "Arr_Left_Normal", hlp + "Arr_Left_Sel", hlp + "Arr_Left_Normal");
    m_right->setPixmaps(hlp + "Arr_Right_Normal", hlp + "Arr_Right_Sel", hlp + "Arr_Right_Normal");
    connect(m_left, &QPushButton::clicked, this, &DataLRSwitch::Slot_Arr_LeftClick);
    connect(m_right, &QPushButton::clicked, this, &DataLRSwitch::Slot_Arr_RightClick);

    m_label->setStyleSheet(QStringLiteral("color:#fff"));
    m_label->setAlignment(Qt::AlignCenter);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_left, 1);
    layout->addWidget(m_label, 8);
    layout->addWidget(m_right, 1);

    // The veil is in no layout, so its geometry is set by hand; raise() puts it over the arrows
    // and the label.
    m_veil->setStyleSheet(QStringLiteral("background:#9921233c;"));
    m_veil->raise();
    m_veil->hide();

    // Runs after the layout has had time to place the parts, then moves them: at a scale of 1 and
    // a width of 200 the label spans 20 to 180 and the right arrow starts at 180.
    LayoutTimer::singleShot(50, this, [this] {
        const int s20 = int(20 * g_uiScale);
        m_veil->setGeometry(rect());
        m_right->move(width() - s20, 0);
        m_label->setGeometry(s20, 0, width() - int(40 * g_uiScale), s20);
    });
}

void DataLRSwitch::setValueTexts(const QStringList &texts)
{
    m_texts = texts;
}

void DataLRSwitch::setCurrentIndex(int index)
{
    // An empty list lets no index through.
    if (index < 0 || index >= m_texts.size())
        return;
    m_index = index;
    m_label->setText(m_texts.at(index));
    m_right->setVisible(index != m_texts.size() - 1);
    m_left->setVisible(index != 0);
}

void DataLRSwitch::setEmpty(bool empty)
{
    m_empty = empty;
    // The index is kept meanwhile, so its text can come back when the flag is cleared.
    if (empty) {
        m_label->setText(tr("空"));
        m_left->hide();
        m_right->hide();
        // The widget may have been resized since the veil was last placed.
        m_veil->setGeometry(rect());
        m_veil->raise();
        m_veil->show();
        return;
    }
    if (m_index >= 0 && m_index < m_texts.size())
        m_label->setText(m_texts.at(m_index));
    m_veil->hide();
}

QString DataLRSwitch::shownText() const
{
    return m_label->text();
}

bool DataLRSwitch::veilShown() const
{
    // Reads the veil's own hidden flag, so the answer does not depend on whether the parent is on
    // screen, as isVisible() would.
    return !m_veil->isHidden();
}

void DataLRSwitch::Slot_Arr_LeftClick()
{
    if (m_index <= 0 || m_index > m_texts.size())
        return;
    --m_index;
    m_label->setText(m_texts.at(m_index));
    if (m_index == 0)
        m_left->hide();
    if (m_right->isHidden())
        m_right->show();
    emit valueChanged(m_index);
}

void DataLRSwitch::Slot_Arr_RightClick()
{
    // With an empty list the right side is -1, so index 0 stops here too.
    if (m_index >= m_texts.size() - 1)
        return;
    ++m_index;
    m_label->setText(m_texts.at(m_index));
    if (m_index == m_texts.size() - 1)
        m_right->hide();
    if (m_left->isHidden())
        m_left->show();
    emit valueChanged(m_index);
}

void DataLRSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor("#313131"));
    p.setBrush(QColor("#313131"));
    p.drawRoundedRect(rect(), 4, 4);
}
