#pragma once
// The yardstick of the page benches: a page of plain Qt widgets of the
// output EQ page's shape (24 channel strips of 4 buttons, 5 labels, 3 spin
// boxes, a slider and 3 containers in a scroll area; 10 band strips; one
// painted curve with a grid and 20 antialiased curves), under the program's
// application style sheet and with as many small widget sheets, switched
// the plain way: the two channel buttons change state, the band strips get
// the new values and the curve repaints.

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class PlainPage : public QWidget
{
public:
    static constexpr int kStrips = 24;
    static constexpr int kBands = 10;

    explicit PlainPage(QWidget *parent = nullptr);

    void switchTo(int channel);
    // The switch and every event it posts, the repaint among them.
    void switchAndPaint(int channel);
    int current() const { return m_current; }
    QPushButton *channelButton(int channel) const { return m_channelButtons[size_t(channel)]; }

private:
    struct Band {
        QLabel *number = nullptr;
        QSlider *slider = nullptr;
        QSpinBox *gain = nullptr;
        QSpinBox *frequency = nullptr;
        QSpinBox *q = nullptr;
    };
    QWidget *buildStrip(int channel);
    QWidget *buildBand(int band);

    std::array<QPushButton *, kStrips> m_channelButtons{};
    std::array<Band, kBands> m_bands{};
    QWidget *m_curve = nullptr;
    int m_current = 0;
};
