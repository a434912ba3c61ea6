#pragma once
// Magnitude response of one channel's equaliser bands and crossover for the
// EQ graph: every band and section is a 96 kHz biquad, evaluated exactly at
// the 241 points of the frequency step table, in dB. Display only.
//
// Plain maths on fixed arrays, no widget code: the curve widget, the
// crossover panel and the benchmark all call it.
//
// The same object keeps the graph's geometry for its channel (the 241 curve
// points, handle squares, text boxes; EQFilterGeometry.cpp) and performs the
// edits made by dragging the handles (EQFilterEditing.cpp, which joins the
// GUI library because it spreads over link groups through the edit core).

#include "device/FilterTypes.h"
#include "device/Units.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

class EQFilter : public QObject
{
public:
    static constexpr int kPoints = kFrequencySteps;
    static constexpr int kMaxBands = 31;
    static constexpr int kMaxSections = 4;
    static constexpr int kInputMode = 3;
    static constexpr int kOutputMode = 4;
    static constexpr int kAllItems = -1;
    // The plot's top-left corner in the curve widget, as design sizes times
    // the display scale: the curve, the handles and the texts count from it.
    static constexpr int kPlotLeft = 55;
    static constexpr int kPlotTop = 16;

    // Crossover codes: CrossoverType and kSlopeOff (device/FilterTypes.h).
    static constexpr int kMaxGainCode = 1200;

    struct Band {
        int frequency = 0;  // Hz
        int bandwidth = 0;  // index 0..295, 0.05 + 0.01 i octaves
        int gain = 0;       // 600 = 0 dB
        int type = 0;       // a BandType
        int shelfForm = 0;  // entry byte 6 (outputs only)
    };
    struct Crossover {
        int frequency = 0;
        int type = 0;
        int slope = 0;
    };
    // One section b(z)/a(z), not normalised.
    struct Biquad {
        double b0, b1, b2, a0, a1, a2;
    };

    static constexpr int kGraphicLockOn = 1;

    explicit EQFilter(QObject *parent = nullptr);

    // Binds the filter to output (mode 4, 0..23) or input (mode 3, 0..35)
    // channel; anything else leaves it unbound and returns false.
    bool setChannel(int mode, int channel);
    int mode() const { return m_mode; }
    int channel() const { return m_channel; }

    void loadFromImage();
    // -1: everything; the high-pass or low-pass item; a band. Then the total.
    void updateCurve(int item);
    void computePeakingResponse(int band);
    void computeShelfResponse(int band); // kept for shelf drawing; the curve uses peaking
    void computeHighPassResponse();
    void computeLowPassResponse();

    int bandCount() const { return m_bandCount; }
    int highPassItem() const { return m_highPassItem; }
    int lowPassItem() const { return m_lowPassItem; }
    const Band &band(int i) const { return m_bands[i]; }
    const Crossover &highPass() const { return m_highPass; }
    const Crossover &lowPass() const { return m_lowPass; }

    const double *bandResponse(int band) const { return m_bandResponse[band]; }
    const double *highPassResponse() const { return m_highPassResponse; }
    const double *lowPassResponse() const { return m_lowPassResponse; }
    const double *totalResponse() const { return m_totalResponse; }

    // --- Geometry (EQFilterGeometry.cpp) ----------------------------------
    // Binds to the channel inside the plot rectangle (widget coordinates,
    // both corners inclusive) and reloads. A plot narrower or lower than 3
    // pixels, or an impossible channel, leaves the filter unbound.
    bool setGeometry(const QRect &plot, int channel, int mode);
    // loadFromImage, every handle position, updateCurve(-1).
    void reload();
    bool isBound() const { return m_mode != 0; }
    int plotWidth() const { return m_plotWidth; }
    int plotHeight() const { return m_plotHeight; }
    int zeroLineY() const { return m_zeroLineY; }
    // Point j of the curve for a total of totalDb (the mapping updateCurve
    // uses); a total that is not finite lies on the 0 dB line.
    QPointF curvePoint(int j, double totalDb) const;
    const QVector<QPointF> &curvePoints() const { return m_points; }

    void updateBandHandle(int band);
    void updateQHandles(int band);
    void updateCrossoverHandles();
    int handleSize() const { return m_handleSize; }
    int qHandleSize() const { return m_qHandleSize; }
    // The square of a band or crossover item; empty for anything else.
    QRectF itemSquare(int item) const;
    QRectF itemTextBox(int item) const;
    QRect leftQSquare(int band) const;
    QRect rightQSquare(int band) const;
    // Only the bands 0 and 9 of shelf type have none; the widget adds the
    // selection and graphic-mode rules.
    bool bandHasQHandles(int band) const;
    bool isBand(int item) const { return item >= 0 && item < m_bandCount; }
    bool isCrossover(int item) const
    {
        return m_mode != 0 && (item == m_highPassItem || item == m_lowPassItem);
    }
    // The selected item's information text ("1000Hz  1.015Q  -3.5dB", "OFF").
    QString itemInfoText(int item) const;

    // --- Editing (EQFilterEditing.cpp) -----------------------------------
    // Taken at the press: the pointer's offset from the point of the item's
    // value (its frequency and gain), and the values themselves.
    void setGrabOffset(int x, int y, int item);
    // Each returns whether it changed the channel.
    bool dragBand(int x, int y, int band);
    // Left or right Q handle by the Q-drag flags.
    bool dragBandwidth(int x, int y, int band);
    bool setBandwidth(int band, double octaves);
    bool dragCrossover(int x, int y, int bound, int item);
    void writeCrossoverFrequency(int item);
    void setBandsActive(bool active);
    void resetBands();
    void setGraphicMode(bool on, bool reset);
    int graphicLock() const { return m_graphicLock; }
    void setQDragFlags(bool left, bool right) { m_qDragLeft = left; m_qDragRight = right; }
    bool qDragLeft() const { return m_qDragLeft; }
    bool qDragRight() const { return m_qDragRight; }
    void setDraggedItem(int item) { m_draggedItem = item; }
    int draggedItem() const { return m_draggedItem; }
    void setAllFlat(bool flat) { m_allFlat = flat ? 1 : 0; }
    bool allFlat() const { return m_allFlat != 0; }
    // Gain code for a pointer row gy of the plot: tenths of a dB to the
    // nearest multiple of g_eqGainStep, limited to +-12 dB.
    static int gainCodeForRow(int gy, int height);

    // The sections behind the arrays, with out-of-range codes already mended.
    static Biquad peakingBiquad(int frequency, int bandwidthIndex, int gainCode);
    static Biquad shelfBiquad(const Band &band);
    // Fills up to four sections; 0 when the filter is off or has no section.
    static int crossoverBiquads(bool highPass, const Crossover &filter, Biquad sections[kMaxSections]);
    // Radians per sample of table point j.
    static double pointOmega(int point);

private:
    void computeCrossover(bool highPass);
    void computeTotal();
    void mapTotalToPoints();
    quint8 *recordBytes(int channel) const;
    void clearHistories() const;

    int m_mode = 0;
    int m_channel = -1;
    int m_bandCount = 0;
    int m_highPassItem = 0;
    int m_lowPassItem = 0;
    Band m_bands[kMaxBands];
    Crossover m_highPass;
    Crossover m_lowPass;

    double m_bandResponse[kMaxBands][kPoints] = {};
    double m_highPassResponse[kPoints] = {};
    double m_lowPassResponse[kPoints] = {};
    double m_totalResponse[kPoints] = {};

    // Geometry of the bound channel in widget coordinates.
    double m_scale = 1.0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;
    int m_zeroLineY = 0;
    int m_handleSize = 24;
    int m_qHandleSize = 14;
    double m_pointX[kPoints] = {};
    QVector<QPointF> m_points;
    QRectF m_bandSquare[kMaxBands];
    QRectF m_bandTextBox[kMaxBands];
    QRect m_leftQSquare[kMaxBands];
    QRect m_rightQSquare[kMaxBands];
    QRectF m_highPassSquare;
    QRectF m_lowPassSquare;
    QRectF m_highPassTextBox;
    QRectF m_lowPassTextBox;
    QString m_offText;

    // Drag state. Along an axis the pointer has not left since the press
    // the pressed value stays: the pixel grid cannot give it back exactly.
    double m_grabX = 0;
    double m_grabY = 0;
    bool m_pressed = false;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_pressFrequency = 0;
    int m_pressGain = 0;
    int m_draggedItem = kAllItems;
    bool m_qDragLeft = false;
    bool m_qDragRight = false;
    int m_graphicLock = kGraphicLockOn;
    int m_allFlat = 0;
};
