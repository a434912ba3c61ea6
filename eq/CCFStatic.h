#pragma once
// The EQ graph: the frequency response of one channel on a log axis from
// 20 Hz to 20 kHz and +-12 dB, the curves of other channels the user chose to
// show, a numbered marker per band, the high-pass and low-pass corners and
// the selected item's information text. Its handles are dragged with the
// mouse; the edits themselves belong to the main EQFilter. Reads and writes
// only g_workImage; the link sends the changes by itself.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QTransform>

#include <vector>

class Circlewidget;
class EQFilter;
class QPainter;

class CCFStatic : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kInputMode = 3;
    static constexpr int kOutputMode = 4;
    static constexpr int kNoItem = -1;

    explicit CCFStatic(QWidget *parent = nullptr);
    ~CCFStatic() override;

    // Lays the graph out for a widget of rect's size and binds it to the
    // channel (mode 3 input, 4 output). Whole-unit mode must be set before.
    void setupPlot(const QRect &widgetRect, int mode, int channel);
    // Selects item (-1 none), reloads the channel from the image, repaints.
    void refreshCurve(int item);
    // As refreshCurve, re-binding the main filter first.
    void refreshChannel(int item);
    void setWholeUnitMode(bool on);
    void applyThemeColours();
    void setGraphicMode(bool on, bool reset);
    void resetBands();
    void setBandsActive(bool active);
    void setAllFlatShown(bool flat);

    void drawItemMarker(QPainter &painter, int item, bool notSelected);
    void paintLockedLine(QPainter &painter);

    // The watermark, the grid and the other channels' curves come from a cached
    // layer, painted again only when what it shows has changed. Off paints
    // everything on every repaint (to compare against, and for the bench).
    void setLayerCached(bool on);
    bool layerCached() const { return m_layerCached; }
    // How often the layer has been painted, its background, and another
    // channel's curve computed.
    int layerBuilds() const { return m_layerBuilds; }
    int backgroundBuilds() const { return m_backgroundBuilds; }
    int curveBuilds() const { return m_curveBuilds; }
    // Parts exposed by something over the curve (its own handle's animation,
    // a tooltip, a veil) copied from the kept frame instead of painted.
    int framePaints() const { return m_framePaints; }

    int mode() const { return m_mode; }
    int channel() const { return m_channel; }
    bool wholeUnitMode() const { return m_wholeUnitMode; }
    bool graphicMode() const { return m_graphicMode; }
    int selectedItem() const { return m_selectedItem; }
    int hoveredItem() const { return m_hoveredItem; }
    int lastPressedItem() const { return m_lastPressedItem; }
    QRect plotRect() const { return m_plot; }
    const EQFilter *mainFilter() const { return m_mainFilter; }
    Circlewidget *animatedHandle() const { return m_handle; }

signals:
    void eqChanged(int item, bool flag);
    void freqChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void enterEvent(QEvent *event) override;

private:
    struct Hit {
        int item = kNoItem;
        bool leftQ = false;
        bool rightQ = false;
    };
    bool isBound() const;
    bool crossoverHandlesExist() const;
    bool qHandlesShown(int band) const;
    bool isKnownItem(int item) const;
    Hit hitTest(const QPoint &point) const;
    void pushHistory() const;
    // Everything the layer's picture depends on, the other channels' bands
    // and crossovers included. Called under the link data guard.
    QByteArray layerKey() const;
    // From the kept background and curves when cached, else all anew.
    void paintLayer(QPainter &painter, bool cached);
    // Watermark, frame and grid.
    void paintBackground(QPainter &painter);
    void paintAxisLabels(QPainter &painter);
    void paintOtherCurves(QPainter &painter, bool cached);
    // The background kept as a picture of its own: a switch of the channel
    // leaves it as it is.
    const QPixmap &cachedBackground();
    QByteArray backgroundKey() const;
    // Another channel's curve, kept while its record and the plot stay;
    // null when the channel has no curve.
    const QPainterPath *cachedCurve(int channel);
    QByteArray curveKey(int channel) const;
    void paintShownChannel(QPainter &painter);
    // Everything the widget's own pixels are painted from, the layer's key
    // first. Called under the link data guard.
    QByteArray frameKey(const QByteArray &layer) const;
    // The item the n-th marker shows, and its label.
    int shownItem(int n) const;
    QString markerLabel(int item) const;
    // A part exposed while the frame holds what the curve shows copies the
    // frame's pixels where what lies beneath is what lay beneath when it was
    // kept: each pixel is its own blend of the two, so it comes out the same.
    bool paintFromFrame(QPainter &painter, const QRegion &exposed, const QByteArray &key);
    void strokeChannel(QPainter &painter, const EQFilter &filter, int channel);
    QColor channelColour(int channel) const;
    // The visibility row of the other channels' curves on this page.
    const quint8 *shownFlags() const;
    // Whether another channel's curve is drawn: its flag is set and the
    // channel exists now (a flag of a unit that left waits for its return).
    bool otherCurveShown(int channel) const;

    int m_mode = kOutputMode;
    int m_channel = 0;
    bool m_wholeUnitMode = false;
    bool m_graphicMode = false;
    int m_itemCount = 0;
    int m_highPassItem = 0;
    int m_lowPassItem = 0;
    int m_selectedItem = kNoItem;
    int m_hoveredItem = kNoItem;
    int m_lastPressedItem = kNoItem;
    QRect m_plot;
    double m_gridX[28] = {};

    QColor m_frameColour;
    QColor m_gridColour;
    QColor m_labelColour;
    QColor m_markerColour;
    QColor m_markerTextColour;
    QColor m_qOutlineColour;
    QColor m_qFillColour;
    QColor m_infoColour;
    QFont m_markerFont;
    QPixmap m_watermark;
    QPixmap m_scaledWatermark;
    QSize m_scaledWatermarkFor;
    bool m_layerCached = true;
    QPixmap m_layer;
    QByteArray m_layerKey;
    int m_layerBuilds = 0;
    QPixmap m_background;
    QByteArray m_backgroundKey;
    int m_backgroundBuilds = 0;
    int m_curveBuilds = 0;
    struct CachedCurve {
        QByteArray key;
        QPainterPath path;
        bool exists = false;
    };
    std::vector<CachedCurve> m_otherCurves; // by channel
    // The last whole paint in device pixels: what lay beneath it and what it
    // made of that. Kept once a part has been exposed since the last one,
    // never during a drag, when every step is a whole paint.
    struct Frame {
        QByteArray key;
        QTransform transform;
        QImage beneath;
        QImage painted;
    };
    Frame m_frame;
    bool m_frameWanted = false;
    int m_framePaints = 0;

    EQFilter *m_mainFilter;
    EQFilter *m_otherFilter;
    Circlewidget *m_handle;
};
