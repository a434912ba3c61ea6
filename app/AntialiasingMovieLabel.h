#pragma once
// A label that paints the current frame of its animation with smooth scaling.

#include <QLabel>

class AntialiasingMovieLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AntialiasingMovieLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
