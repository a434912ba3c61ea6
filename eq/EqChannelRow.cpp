#include "eq/EqChannelRow.h"

#include "app/ThemeManager.h"
#include "widgets/LayoutTimer.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

namespace {

int centredValue(QScrollArea *row, QWidget *strip)
{
    QScrollBar *bar = row->horizontalScrollBar();
    return qBound(0, strip->x() + strip->width() / 2 - row->viewport()->width() / 2, bar->maximum());
}

// A row on a page not shown yet has no real width: it takes its place when
// it is first shown, without the animation.
class CentreWhenShown : public QObject
{
public:
    CentreWhenShown(QScrollArea *row, QWidget *strip)
        : QObject(row)
        , m_row(row)
        , m_strip(strip)
    {
        setObjectName(QStringLiteral("centreWhenShown"));
        row->installEventFilter(this);
    }
    void setStrip(QWidget *strip) { m_strip = strip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_row && event->type() == QEvent::Show) {
            // The layouts have placed the strips by the time queued calls run.
            LayoutTimer::singleShot(0, this, [this] {
                if (m_strip && m_row->isVisible())
                    m_row->horizontalScrollBar()->setValue(centredValue(m_row, m_strip));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea *m_row;
    QPointer<QWidget> m_strip;
};

// Both ways of bringing a strip into view stop a scroll still running. A
// hidden row keeps the strip to centre when it shows: a strip already waiting
// there is replaced, and one is set waiting only with centreOnShow; a shown
// row drops the one waiting. True when the row is hidden.
bool heldForHiddenRow(QScrollArea *row, QWidget *strip, QPointer<QPropertyAnimation> &running, bool centreOnShow)
{
    if (running)
        running->stop();
    auto *pending = row->findChild<CentreWhenShown *>(QStringLiteral("centreWhenShown"), Qt::FindDirectChildrenOnly);
    if (!row->isVisible()) {
        if (pending)
            pending->setStrip(strip);
        else if (centreOnShow)
            new CentreWhenShown(row, strip);
        return true;
    }
    delete pending;
    return false;
}

// What shows behind the strips, painted by the content itself: the
// window's body (it shows through the gaps the strips leave), then the
// content's own style sheet background, where the theme gives one. Only an
// opaque widget is moved by copying its pixels.
class OpaqueContent : public QObject
{
public:
    explicit OpaqueContent(QWidget *content)
        : QObject(content)
    {
        content->setAttribute(Qt::WA_OpaquePaintEvent);
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *content = static_cast<QWidget *>(watched);
            const auto *paint = static_cast<QPaintEvent *>(event);
            QPainter painter(content);
            painter.fillRect(paint->rect(), windowBodyColour());
            QStyleOption option;
            option.initFrom(content);
            content->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, content);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

EqChannelRow::EqChannelRow(QScrollArea *row, QObject *owner)
    : m_row(row)
    , m_owner(owner)
{
    if (row->widget())
        new OpaqueContent(row->widget());
}

void EqChannelRow::centreStrip(QWidget *strip)
{
    if (heldForHiddenRow(m_row, strip, m_running, true))
        return;
    QScrollBar *bar = m_row->horizontalScrollBar();
    const int target = centredValue(m_row, strip);
    auto *animation = new QPropertyAnimation(bar, "sliderPosition", m_owner);
    animation->setDuration(500);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::BezierSpline);
    m_running = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void EqChannelRow::keepStripInView(QWidget *strip)
{
    if (heldForHiddenRow(m_row, strip, m_running, false))
        return;
    // Where the strips stand once the row's layout has taken new texts.
    if (QLayout *layout = m_row->widget() ? m_row->widget()->layout() : nullptr)
        layout->activate();
    m_row->ensureWidgetVisible(strip, 0, 0);
}

bool EqChannelRow::scrolling() const
{
    return m_running && m_running->state() == QAbstractAnimation::Running;
}

bool EqChannelRow::wheelScroll(QWheelEvent *event)
{
    if (!m_row->hasFocus())
        return false;
    QScrollBar *bar = m_row->horizontalScrollBar();
    if (event->angleDelta().y() < 0) {
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + 50);
    } else if (bar->value() > bar->minimum()) {
        bar->setValue(bar->value() - 50);
    }
    return true;
}
