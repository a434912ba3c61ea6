/*
 * Builds a page of stock Qt widgets with fixed, computed values, as a yardstick for the cost of
 * switching channels. The constructor builds the strips, the curve and the bands, and the builders
 * store the widgets a switch changes in m_channelButtons and m_bands. switchTo() then writes one
 * channel's values into them and asks the curve for a repaint, and switchAndPaint() also runs the
 * events, so the painting falls inside the call. No signals are connected, so a value reaches just
 * the widgets it is written to.
 */
#include "bench/PlainPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

const char *const kButtonSheet = "QPushButton{background:transparent;}";
const char *const kSpinSheet = "background:#222222;color:#fff;";
constexpr int kCurvePoints = 241;

// A band's gain in tenths of a dB and its frequency, per channel.
int bandGain(int channel, int band) { return (channel * 7 + band * 13) % 90 - 40; }
// Bands lie about an octave apart, and the channel shifts them slightly: channel 1, band 2 gives
// 31 * 4 + 3 = 127. The shift makes a switch between channels bring new frequencies.
int bandFrequency(int channel, int band) { return 31 * (1 << band) + channel * 3; }

// The response curves, computed once: the switch only paints them.
class PlainCurve : public QWidget
{
public:
    explicit PlainCurve(QWidget *parent)
        : QWidget(parent)
    {
        // The size of the program's curve on page 0 at 2560x1440.
        setFixedSize(2081, 343);
    }
    // Index of the highlighted channel. Setting it repaints nothing, so the writer must call
    // update() as well.
    int current = 0;

protected:
    // Qt delivers the pending resize before a widget is first shown, so the paths exist by the
    // first paint. The size is fixed, so later switches do not rebuild them.
    void resizeEvent(QResizeEvent *) override
    {
        m_paths.clear();
        const QRectF plot = plotRect();
        for (int c = 0; c < PlainPage::kStrips; ++c) {
            QPainterPath path;
            // As many points as the program's curves: one per step of the
            // frequency table.
            for (int j = 0; j < kCurvePoints; ++j) {
                const double x = plot.width() * j / (kCurvePoints - 1);
                // The width spans ten octaves up from 20 Hz: point 120 of 0 to 240 is the middle,
                // octave 5, or 640 Hz.
                const double octave = 10.0 * x / plot.width();
                double db = 0;
                for (int b = 0; b < PlainPage::kBands; ++b) {
                    const double d = octave - std::log2(bandFrequency(c, b) / 20.0);
                    // Each band adds a bell around its own frequency: the full gain at d = 0, and
                    // about 0.14 of it one octave away, so 4 dB there adds about 0.54 dB.
                    db += bandGain(c, b) / 10.0 * std::exp(-d * d * 2);
                }
                // Half the plot height stands for 12 dB, and y grows downwards, hence the minus.
                // With a plot 292 high, +6 dB lies 73 pixels above the centre.
                const QPointF p(plot.left() + x, plot.center().y() - db / 12.0 * plot.height() / 2);
                // The first point has to open the path; a lineTo() on an empty path would draw a
                // line from the origin.
                if (j == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            m_paths.push_back(path);
        }
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRectF plot = plotRect();
        p.fillRect(rect(), QColor("#16181c"));
        p.setPen(QColor("#3a3a3a"));
        p.drawRect(plot);
        for (int i = 1; i <= 26; ++i)
            p.drawLine(QPointF(plot.left() + plot.width() * i / 27, plot.top()),
                       QPointF(plot.left() + plot.width() * i / 27, plot.bottom()));
        // Seven lines make eight rows of 3 dB each on the curve's scale, with the fourth line at 0
        // dB.
        for (int i = 1; i <= 7; ++i)
            p.drawLine(QPointF(plot.left(), plot.top() + plot.height() * i / 8),
                       QPointF(plot.right(), plot.top() + plot.height() * i / 8));
        // Switched on after the grid, so the smoothing cost falls on the curves alone.
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(plot);
        int shown = 0;
        for (int c = 0; c < int(m_paths.size()) && shown < 20; ++c) {
            if (c == current)
                continue;
            // Counted after the skip, so the current channel uses up none of the 20 places.
            ++shown;
            p.setPen(QPen(QColor::fromHsv(c * 15, 200, 230), 2));
            p.drawPath(m_paths[size_t(c)]);
        }
        // Drawn last, so the highlighted curve lies over the others. The test covers a paint with
        // no paths built.
        if (current < int(m_paths.size())) {
            p.setPen(QPen(QColor("#ffbe00"), 2));
            p.drawPath(m_paths[size_t(current)]);
        }
    }

private:
    // Margins are 55 left, 20 right, 16 top and 35 bottom, which leaves 2006 by 292 at the fixed
    // size. Building and painting both use it, so curves and grid agree.
    QRectF plotRect() const { return QRectF(55, 16, width() - 75, height() - 51); }
    std::vector<QPainterPath> m_paths;
};

QPushButton *button(QWidget *parent, const QString &text, bool checkable)
{
    auto *b = new QPushButton(text, parent);
    b->setCheckable(checkable);
    b->setStyleSheet(QString::fromLatin1(kButtonSheet));
    return b;
}

// setValue() clamps to this range, so values written by switchTo() must fit it to show unchanged.
QSpinBox *spin(QWidget *parent, int min, int max)
{
    auto *s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setAlignment(Qt::AlignCenter);
    s->setFocusPolicy(Qt::ClickFocus);
    s->setStyleSheet(QString::fromLatin1(kSpinSheet));
    return s;
}

} // namespace

PlainPage::PlainPage(QWidget *parent)
    : QWidget(parent)
{
    auto *page = new QVBoxLayout(this);
    auto *area = new QScrollArea(this);
    // The row grows with the area but not below its strips' minimum of 220 each; beyond that it
    // scrolls. Ten strips already need 2200 pixels.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedHeight(370);
    auto *row = new QWidget(area);
    auto *strips = new QHBoxLayout(row);
    strips->setSpacing(0);
    strips->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < kStrips; ++c)
        strips->addWidget(buildStrip(c));
    area->setWidget(row);
    page->addWidget(area);

    m_curve = new PlainCurve(this);
    page->addWidget(m_curve);

    auto *bandRow = new QWidget(this);
    bandRow->setFixedHeight(370);
    auto *bands = new QHBoxLayout(bandRow);
    bands->setSpacing(12);
    for (int b = 0; b < kBands; ++b)
        bands->addWidget(buildBand(b));
    // The stretch takes the spare width, so the bands stay 12 apart at the left.
    bands->addStretch(1);
    page->addWidget(bandRow);
    page->addStretch(1);

    m_channelButtons[0]->setChecked(true);
    // Must come after the strips, curve and bands are built, since switchTo() uses all three.
    switchTo(0);
}

// The strip has no parent until the caller adds it to a layout. Apart from the channel button, its
// controls are not touched by a switch; they add to the layout and painting load.
QWidget *PlainPage::buildStrip(int channel)
{
    auto *strip = new QWidget;
    strip->setMinimumWidth(220);
    auto *column = new QVBoxLayout(strip);
    auto *top = new QWidget(strip);
    auto *controls = new QWidget(strip);
    auto *clip = new QWidget(strip);
    column->addWidget(top);
    column->addWidget(controls, 1);
    column->addWidget(clip);

    auto *topLayout = new QVBoxLayout(top);
    m_channelButtons[size_t(channel)] = button(top, QStringLiteral("CH%1").arg(channel + 1), true);
    topLayout->addWidget(m_channelButtons[size_t(channel)]);
    topLayout->addWidget(button(top, QStringLiteral("Front left"), false));

    auto *grid = new QHBoxLayout(controls);
    auto *left = new QVBoxLayout;
    left->addWidget(spin(controls, 0, 600));
    left->addWidget(new QLabel(QStringLiteral("dB"), controls));
    left->addWidget(button(controls, QStringLiteral("Phase"), true));
    left->addWidget(button(controls, QStringLiteral("Mute"), true));
    left->addWidget(spin(controls, 0, 180));
    left->addWidget(new QLabel(QStringLiteral("Delay"), controls));
    left->addWidget(spin(controls, 0, 1920));
    grid->addLayout(left);
    auto *slider = new QSlider(Qt::Vertical, controls);
    slider->setRange(0, 600);
    grid->addWidget(slider);

    auto *clipLayout = new QHBoxLayout(clip);
    clipLayout->addWidget(new QLabel(QStringLiteral("Clip"), clip));
    clipLayout->addWidget(new QLabel(clip));
    clipLayout->addWidget(new QLabel(QStringLiteral("Clip"), clip));
    return strip;
}

// Fills m_bands[band], which switchTo() reads, so it must run once for each band before the first
// switch.
QWidget *PlainPage::buildBand(int band)
{
    auto *strip = new QWidget;
    strip->setFixedWidth(88);
    auto *column = new QVBoxLayout(strip);
    Band &b = m_bands[size_t(band)];
    b.number = new QLabel(QString::number(band + 1), strip);
    b.number->setAlignment(Qt::AlignCenter);
    // Tenths of a dB: 120 is the 12 dB that half the plot height stands for.
    b.gain = spin(strip, -120, 120);
    b.slider = new QSlider(Qt::Vertical, strip);
    b.slider->setRange(-120, 120);
    b.frequency = spin(strip, 20, 20000);
    b.q = spin(strip, 0, 295);
    column->addWidget(b.number);
    column->addWidget(b.gain);
    column->addWidget(b.slider, 1);
    column->addWidget(b.frequency);
    column->addWidget(b.q);
    column->addWidget(button(strip, QString(), true));
    column->addWidget(button(strip, QString(), true));
    return strip;
}

// The channel indexes m_channelButtons unchecked, so it must be from 0 to kStrips - 1. The old
// button is cleared before the new one is set, so switching to the current channel leaves it
// checked.
void PlainPage::switchTo(int channel)
{
    m_channelButtons[size_t(m_current)]->setChecked(false);
    m_current = channel;
    m_channelButtons[size_t(channel)]->setChecked(true);
    for (int b = 0; b < kBands; ++b) {
        Band &band = m_bands[size_t(b)];
        band.gain->setValue(bandGain(channel, b));
        band.slider->setValue(bandGain(channel, b));
        band.frequency->setValue(bandFrequency(channel, b));
        // The remainder stays within 0 to 295, the range of the q box: channel 6, band 2 gives 66
        // + 58 = 124.
        band.q->setValue((channel * 11 + b * 29) % 296);
    }
    // The cast holds because the constructor stores a PlainCurve in m_curve.
    static_cast<PlainCurve *>(m_curve)->current = channel;
    m_curve->update();
}

void PlainPage::switchAndPaint(int channel)
{
    switchTo(channel);
    // update() merely queues a repaint, so the events run here, before the caller stops its clock.
    // These are the same three calls as in finishPaint(); keep them alike, or the ratios compare
    // different work.
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}
