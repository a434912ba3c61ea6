#include "eq/BandCaptionColumn.h"

#include "widgets/LayoutTimer.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

BandCaptionColumn::BandCaptionColumn(QBoxLayout *column, const QList<QLabel *> &captions, QWidget *strip,
                                     QObject *parent)
    : QObject(parent)
    , m_column(column)
    , m_strip(strip)
    , m_captions(captions)
{
    for (QWidget *w : {strip, strip->parentWidget(), column->parentWidget()})
        if (w)
            w->installEventFilter(this);
    // The layout placing the captions is the sign that it has placed the column.
    for (QLabel *caption : captions)
        caption->installEventFilter(this);
    for (const char *name : {"QLabel_EQ_Number", "QSpin_EQDB", "QSpin_Freq", "QSpin_EQBW", "QB_ByPass", "QB_allpass"}) {
        QWidget *row = strip->findChild<QWidget *>(QLatin1String(name));
        Q_ASSERT(row);
        m_rows.append(row);
        row->installEventFilter(this);
    }
    align();
}

void BandCaptionColumn::align()
{
    const int n = qMin(m_captions.size(), m_rows.size());
    if (!m_column || n == 0)
        return;
    // Only real changes go to the layout: each one sends it round again.
    bool changed = false;
    const int ownItems = m_column->count() - (m_stretchAdded ? 1 : 0);
    for (int i = 0; i < ownItems; ++i) {
        QSpacerItem *spacer = m_column->itemAt(i)->spacerItem();
        if (spacer && !spacer->sizeHint().isNull()) {
            spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            changed = true;
        }
    }
    if (!m_stretchAdded) {
        // What the column has beyond the rows stays below them.
        m_column->addStretch(1);
        m_stretchAdded = true;
    }
    m_column->setSpacing(0);
    for (int i = 0; i < n; ++i) {
        const int top = m_rows[i]->y();
        const int height = m_rows[i]->height();
        const int span = i + 1 < n ? qMax(height, m_rows[i + 1]->y() - top) : height;
        m_captions[i]->setFixedHeight(span);
        m_captions[i]->setContentsMargins(0, 0, 0, span - height);
    }
    // Layouts may centre the strip or the column in the room they get. The
    // first caption stands at the column's top margin: once it has been laid
    // out, it tells where the column starts.
    const QWidget *window = m_strip->window();
    const QMargins margins = m_column->contentsMargins();
    const int columnTop = m_captions[0]->mapTo(window, QPoint(0, 0)).y() - margins.top();
    const int stripTop = m_strip->mapTo(window, QPoint(0, 0)).y();
    m_column->setContentsMargins(margins.left(), qMax(0, stripTop - columnTop + m_rows[0]->y()), margins.right(), 0);
    if (changed)
        m_column->invalidate();
}

bool BandCaptionColumn::eventFilter(QObject *watched, QEvent *event)
{
    // Once the layouts have placed everything: a filter sees the event first.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !m_alignPending) {
        m_alignPending = true;
        LayoutTimer::singleShot(0, this, [this] {
            m_alignPending = false;
            align();
        });
    }
    return QObject::eventFilter(watched, event);
}
