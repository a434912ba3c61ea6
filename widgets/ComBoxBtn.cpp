#include "widgets/ComBoxBtn.h"

#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "app/ThemeManager.h"
#include "widgets/ComboBoxDelegate.h"
#include "widgets/PopupLineEdit.h"

#include <QPainter>

ComBoxBtn::ComBoxBtn(QWidget *parent)
    : QComboBox(parent)
    , m_display(new PopupLineEdit(this))
{
    setCursor(Qt::PointingHandCursor);
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setLineEdit(m_display);
    // signalclicked() first, so a page can refresh the items before the list opens.
    connect(m_display, &PopupLineEdit::clicked, this, [this] { emit signalclicked(); });
    connect(m_display, SIGNAL(clicked()), this, SLOT(popupTop()));
    setItemDelegate(new ComboBoxDelegate(this));
    setMaxVisibleItems(20);
}

void ComBoxBtn::setPixmaps(const QString &normal, const QString &hover)
{
    setTextColor(g_themeIndex == 0 ? QStringLiteral("#e2e1e1") : QStringLiteral("#2c2c2c"));
    m_normal = scalePixmap(normal);
    m_hoverPix = scalePixmap(hover);
    m_display->setFixedSize(qMax(0, m_normal.width() - m_arrowWidth), m_normal.height());
    setFixedSize(m_normal.size());
    setStyleSheet(QStringLiteral("QComboBox{background:transparent;padding:0;margin:0px;text-align:center;}"
                                 "QComboBox::down-arrow{background:transparent;}"));
}

void ComBoxBtn::setTextColor(const QString &colour)
{
    m_display->setStyleSheet(QStringLiteral("background:transparent;text-align:center;padding:0;color:") + colour);
}

void ComBoxBtn::setStrikeThrough(bool on, const QString &colour)
{
    m_display->setStrikeThrough(on);
    setTextColor(colour);
}

void ComBoxBtn::popupTop()
{
    if (count() > 1)
        QComboBox::showPopup();
}

void ComBoxBtn::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (m_normal.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_hover ? m_hoverPix : m_normal);
}

void ComBoxBtn::enterEvent(QEvent *event)
{
    QComboBox::enterEvent(event);
    if (isEnabled()) {
        m_hover = true;
        update();
    }
}

void ComBoxBtn::leaveEvent(QEvent *event)
{
    QComboBox::leaveEvent(event);
    m_hover = false;
    update();
}
