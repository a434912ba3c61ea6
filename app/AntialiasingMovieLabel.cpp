/*
 * Replaces QLabel's own painting with the movie's pixmap, stretched over the whole widget under
 * scaled contents with the aspect ratio ignored, else drawn at its own size from the top-left
 * corner.
 */
#include "app/AntialiasingMovieLabel.h"

#include <QMovie>
#include <QPainter>

AntialiasingMovieLabel::AntialiasingMovieLabel(QWidget *parent)
    : QLabel(parent)
{
}

void AntialiasingMovieLabel::paintEvent(QPaintEvent *)
{
    QMovie *animation = movie();
    // The base paintEvent is not called, so without a valid movie nothing is drawn here.
    if (!animation || !animation->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap frame = animation->currentPixmap();
    if (hasScaledContents())
        painter.drawPixmap(0, 0, frame.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter.drawPixmap(0, 0, frame);
}
