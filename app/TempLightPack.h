#pragma once
// The temperature colour bar: a green-to-red gradient filled up to the value,
// cut into one-pixel segments.

#include <QWidget>

class TempLightPack : public QWidget
{
    Q_OBJECT
public:
    explicit TempLightPack(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const { return m_value; }
    // Width of the filled part at the current size.
    int filledWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_paintWidth = 0;
    int m_paintHeight = 0;
    double m_widthPerUnit = 0;
};
