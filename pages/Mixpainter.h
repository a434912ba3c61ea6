#pragma once
// The mixer page's scrolled background: a line across the strips at each
// separator between input pairs.

#include <QList>
#include <QWidget>

class Mixpainter : public QWidget
{
public:
    explicit Mixpainter(QWidget *parent = nullptr);

    QList<int> linePositions;

protected:
    void paintEvent(QPaintEvent *event) override;
};
