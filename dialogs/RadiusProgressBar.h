#pragma once
// Reserve: a horizontal progress bar drawn from two theme images; it reports
// its percentage text by a signal at every paint instead of drawing it.

#include <QProgressBar>

class RadiusProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit RadiusProgressBar(QWidget *parent = nullptr);

    void setMaxValue(int maximum);
    void setCurValue(int step);
    // "%1%" with two decimals; 0.00% for every step until a maximum is set.
    QString percentText() const;
    // The width of the front image for a widget of the given width.
    int filledWidth(int width) const;

signals:
    void showCurPos(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maximum = 100;
    int m_step = 0;
    double m_factor = 0.0;
};
