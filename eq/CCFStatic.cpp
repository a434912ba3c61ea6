/*
 * Draws the response graph of one channel and turns mouse drags on its markers into calls on
 * m_mainFilter, which holds the bound channel. setupPlot fixes the plot rectangle, the item
 * numbers and the binding, and painting and hit testing both work from these. A repaint goes
 * bottom to top: a kept layer with the grid and the other channels' curves, then the axis labels,
 * then the shown channel. Byte-string keys built from the inputs decide whether a kept picture or
 * path may be used again. Moving the pointer selects an item, and pressing then drags the item
 * selected that way.
 */
#include "eq/CCFStatic.h"

#include "app/ShellGlobals.h"
#include "app/ResourcePixmap.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "device/Units.h"
#include "eq/EQFilter.h"
#include "eq/SmoothPath.h"
#include "widgets/Circlewidget.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

QString watermarkPath() { return g_themeOutputDir + QStringLiteral("logo"); }

// The first and last entries lie on the plot's left and right edges, so paintBackground draws
// lines only for indexes 1 to 26 and leaves those two to the frame.
constexpr double kGridFrequencies[28] = {20,   30,   40,   50,   60,   70,   80,   90,   100,  200,
                                         300,  400,  500,  600,  700,  800,  900,  1000, 2000, 3000,
                                         4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
// Where the plot lies in the widget, as design sizes times g_uiScale: its
// corner, where the filter's geometry counts from, its right and bottom
// margins, the dB labels' left edge and the frequency labels' baseline,
// counted from the top by the plot's height and this.
constexpr int kPlotLeft = EQFilter::kPlotLeft;
constexpr int kPlotTop = EQFilter::kPlotTop;
constexpr int kPlotRight = 20;
constexpr int kPlotBottom = 35;
constexpr int kDbLabelsLeft = 15;
constexpr int kFrequencyLabelsBaseline = 40;
// Marker counts, not item numbers: the 12 output markers are bands 0 to 9 plus two crossover
// corners, which shownItem maps to items 31 and 32.
constexpr int kOutputItems = 12;
constexpr int kWholeUnitItems = 10;
constexpr int kInputItems = 6;
const QColor kCrossoverColour("#56d52a");

// The text is drawn shift pixels left of its frequency's position to bring it roughly under the
// grid line; wider texts need more. The shift is not multiplied by g_uiScale.
struct FrequencyLabel {
    double hertz;
    const char *text;
    int shift;
};
constexpr FrequencyLabel kFrequencyLabels[] = {
    {20, "20", 7},     {50, "50", 7},   {100, "100", 10}, {200, "200", 10}, {500, "500", 10},
    {1000, "1K", 7},   {2000, "2K", 7}, {5000, "5K", 7},  {10000, "10K", 7}, {20000, "20K", 12},
};
// Top to bottom, one label for each eighth of the plot's height: index 4, "0", falls at half
// height, where paintLockedLine draws too.
const char *const kDbLabels[9] = {"+12", "+9", "+6", "+3", "0", "-3", "-6", "-9", "-12"};

QPen linePen(const QColor &colour, int width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A cache key grows by each value's bytes as they lie in memory.
template <typename T>
void addToKey(QByteArray &key, const T &value)
{
    // Fits only types that hold their whole value in themselves. A QString or QVector would add
    // its pointer instead of its contents, so callers append the characters or points of those.
    key.append(reinterpret_cast<const char *>(&value), int(sizeof value));
}

// What one channel's curve is computed from: its bands and its crossover.
void appendCurveSource(QByteArray &key, bool input, int channel)
{
    // The records go in whole, so a change to any byte of the bands or the crossover gives a new
    // key and makes the curve be computed again.
    if (input) {
        const InputChannelRecord &r = g_workImage.inputs[channel];
        addToKey(key, r.bands);
        addToKey(key, r.crossover);
    } else {
        const OutputChannelRecord &r = g_workImage.outputs[channel];
        addToKey(key, r.bands);
        addToKey(key, r.crossover);
    }
}

} // namespace

CCFStatic::CCFStatic(QWidget *parent)
    : QLabel(parent)
    , m_mainFilter(new EQFilter)
    , m_otherFilter(new EQFilter)
    , m_handle(new Circlewidget(this))
{
    m_markerFont.setFamily(QStringLiteral("Arial"));
    m_handle->setFillColor(QColor("#4c442c"));
    // An empty geometry is how the handle is put out of sight throughout this class;
    // drawItemMarker gives it a real one once an item is selected.
    m_handle->setGeometry(QRect());
    applyThemeColours();
}

CCFStatic::~CCFStatic()
{
    // The filters are plain objects owned here. m_handle is a child widget, so Qt deletes it with
    // its parent.
    delete m_mainFilter;
    delete m_otherFilter;
}

bool CCFStatic::isBound() const
{
    return m_mainFilter->isBound();
}

void CCFStatic::setupPlot(const QRect &widgetRect, int mode, int channel)
{
    // Only the width and height of widgetRect count. At scale 1 a widget of 800 by 400 puts the
    // plot's right edge at 800 - 20 = 780 and its bottom edge at 400 - 35 = 365.
    const double s = g_uiScale;
    m_mode = mode;
    m_channel = channel;
    if (mode == kInputMode) {
        m_itemCount = kInputItems;
        // With six markers in input mode shownItem never gets as far as these two numbers; they
        // only need to lie above the band items.
        m_highPassItem = 10;
        m_lowPassItem = 11;
    } else {
        m_itemCount = m_wholeUnitMode ? kWholeUnitItems : kOutputItems;
        m_highPassItem = 31;
        m_lowPassItem = 32;
    }
    m_plot = QRect(QPoint(int(kPlotLeft * s), int(kPlotTop * s)),
                   QPoint(int(widgetRect.width() - kPlotRight * s), int(widgetRect.height() - kPlotBottom * s)));
    m_handle->m_side = mode;
    const int w = m_plot.width();
    // paintBackground reads these positions without computing them, so they must be renewed
    // whenever the plot's width or the scale changes. backgroundKey covers them through the plot
    // rectangle and the scale.
    for (int i = 0; i < 28; ++i)
        m_gridX[i] = freqToXF(kGridFrequencies[i], w) + kPlotLeft * s;
    // A plot too small to draw in leaves the filter unbound.
    m_mainFilter->setGeometry(m_plot, channel, mode);
}

bool CCFStatic::isKnownItem(int item) const
{
    // Guards a selection carried over from another channel or mode: a crossover item, for example,
    // is dropped to kNoItem when the graph now shows an input.
    return isBound() && (m_mainFilter->isBand(item) || (crossoverHandlesExist() && m_mainFilter->isCrossover(item)));
}

void CCFStatic::refreshCurve(int item)
{
    m_mainFilter->reload();
    // Selection and hover are set together because mousePressEvent acts on the hovered item, not
    // on the selected one.
    m_selectedItem = m_hoveredItem = isKnownItem(item) ? item : kNoItem;
    update();
}

void CCFStatic::refreshChannel(int item)
{
    // Binds again with the plot, channel and mode stored by the last setupPlot, so that must have
    // run before. The setters for bands and graphic mode come through here to show their effect.
    m_mainFilter->setGeometry(m_plot, m_channel, m_mode);
    m_selectedItem = m_hoveredItem = isKnownItem(item) ? item : kNoItem;
    update();
}

void CCFStatic::setWholeUnitMode(bool on)
{
    // m_itemCount follows only at the next setupPlot, while crossoverHandlesExist and the
    // visibility row change at once. The colours are renewed because the frame colour depends on
    // this mode.
    m_wholeUnitMode = on;
    applyThemeColours();
}

void CCFStatic::applyThemeColours()
{
    const bool gray = g_themeIndex != 0;
    m_watermark = loadPixmap(watermarkPath());
    // Forgetting the size makes the next paintBackground scale the new theme's picture, even when
    // the plot has kept its size.
    m_scaledWatermarkFor = QSize();
    m_frameColour = QColor(gray ? "#c1c1c1" : (m_wholeUnitMode ? "#3c3c3c" : "#343434"));
    m_gridColour = m_frameColour;
    m_labelColour = QColor(gray ? "#000000" : "#c3c3c3");
    m_markerColour = QColor(gray ? "#c4c4c4" : "#3b3b3b");
    m_markerTextColour = QColor(gray ? "#414141" : "#fff");
    m_qOutlineColour = QColor(gray ? "#fdc00e" : "#ffbe00");
    m_qFillColour = QColor(gray ? "#c4c4c4" : "#141414");
    m_infoColour = QColor(gray ? "#000" : "#ffffff");
    update();
}

void CCFStatic::setGraphicMode(bool on, bool reset)
{
    m_graphicMode = on;
    m_mainFilter->setGraphicMode(on, reset);
    m_handle->m_cursorFlag = on ? 1 : 0;
    // Binds again with the current selection, which stays if the item still exists. The Q handles
    // come and go with the mode through qHandlesShown.
    refreshChannel(m_selectedItem);
}

void CCFStatic::resetBands()
{
    m_mainFilter->resetBands();
    refreshChannel(m_selectedItem);
}

void CCFStatic::setBandsActive(bool active)
{
    m_mainFilter->setBandsActive(active);
    refreshChannel(m_selectedItem);
}

void CCFStatic::setAllFlatShown(bool flat)
{
    m_mainFilter->setAllFlat(flat);
    update();
}

bool CCFStatic::crossoverHandlesExist() const
{
    return m_mode == kOutputMode && !m_wholeUnitMode;
}

bool CCFStatic::qHandlesShown(int band) const
{
    // Painting and hitTest both ask here, so a Q handle that is not drawn cannot be grabbed.
    return band == m_selectedItem && !m_graphicMode && m_mainFilter->bandHasQHandles(band);
}

const quint8 *CCFStatic::shownFlags() const
{
    // The row belongs to the globals and is indexed by channel. Outputs have two rows, so the
    // choice made in whole-unit mode does not touch the one made for single channels.
    if (m_mode == kInputMode)
        return g_inputCurveVisible;
    return m_wholeUnitMode ? g_outputCurveVisibleAlt : g_outputCurveVisible;
}

bool CCFStatic::otherCurveShown(int channel) const
{
    // The graph's own channel is left out because paintShownChannel draws it above the layer,
    // whatever its flag says.
    if (channel == m_channel || !shownFlags()[channel])
        return false;
    return m_mode == kInputMode ? isRegularInput(channel) : isChannelShown(channel, true);
}

QColor CCFStatic::channelColour(int channel) const
{
    // A channel without an entry in the colour list is drawn white instead of reading past the
    // list's end.
    if (channel < 0 || channel >= g_channelColours.size())
        return QColor(Qt::white);
    return QColor(g_channelColours.at(channel));
}

// --- Painting ---------------------------------------------------------------

namespace {

// The picture a painter on the widget draws into, when it is one whose
// pixels can be read and written: a 32-bit image reached by whole device
// pixels (the window's backing store, or the image a test renders into).
QImage *paintedImage(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    // The cast holds because devType has just said that the device is a QImage.
    QImage *image = static_cast<QImage *>(device);
    if (image->depth() != 32)
        return nullptr;
    // Rotation, shear, unequal or fractional scales and fractional offsets are refused, so each
    // widget pixel covers whole device pixels. With scale 2 and offset (10, 4) the widget's
    // rectangle at (3, 5) of 20 by 10 becomes (16, 14) of 40 by 20. At scale 1.5 there is no
    // target and the widget paints without a frame.
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() != std::floor(t.m11())
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    return image;
}

QRect deviceRect(const QTransform &transform, const QRect &rect)
{
    // toAlignedRect rounds outwards, but for the transforms paintedImage lets through the result
    // is already whole and nothing grows.
    return transform.mapRect(QRectF(rect)).toAlignedRect();
}

bool sameRows(const QImage &a, const QRect &inA, const QImage &b, const QPoint &inB)
{
    // Four bytes a pixel rests on the 32-bit check in paintedImage. Rows are compared one at a
    // time because the two images may differ in width, and the caller must have made sure that
    // both areas lie inside their images.
    const int bytes = inA.width() * 4;
    for (int y = 0; y < inA.height(); ++y) {
        if (std::memcmp(a.constScanLine(inA.top() + y) + inA.left() * 4,
                        b.constScanLine(inB.y() + y) + inB.x() * 4, size_t(bytes)) != 0)
            return false;
    }
    return true;
}

} // namespace

void CCFStatic::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Without a target nothing is read from or kept in the frame, and the rest of the method
    // paints as usual.
    QImage *target = m_layerCached ? paintedImage(painter) : nullptr;
    const QRect device = target ? deviceRect(painter.deviceTransform(), rect()) : QRect();
    if (target && !target->rect().contains(device))
        target = nullptr;
    // True when the exposed region leaves no part of the widget out; only such a paint can fill a
    // complete frame.
    const bool whole = QRegion(rect()).subtracted(event->region()).isEmpty();
    // Not while a handle is dragged: every step paints the whole curve anew.
    const bool keep = target && whole && m_frameWanted && m_mainFilter->draggedItem() == kNoItem;
    QByteArray layer = m_layerCached ? layerKey() : QByteArray();
    // The frame's key only where a frame is read or kept: a whole paint
    // that keeps none (a drag step) does not build it.
    QByteArray key;
    if (target && !whole) {
        key = frameKey(layer);
        if (paintFromFrame(painter, event->region(), key))
            return;
        // Parts exposed again and again (the handle's animation) may
        // never bring a whole paint: one is asked for to keep the
        // frame, unless the frame already holds what is shown.
        m_frameWanted = true;
        // Equal keys here mean that the copy was refused for another reason, such as different
        // pixels beneath, and a further repaint would not bring a newer picture.
        if (key != m_frame.key)
            update();
    }
    if (keep) {
        key = frameKey(layer);
        // Must be taken before the first drawing call, while the target still holds only what lies
        // under the widget.
        m_frame.beneath = target->copy(device);
        // From here to the end of the paint, beneath is new and painted is old. The empty key
        // makes paintFromFrame refuse the pair until both belong together.
        m_frame.key.clear();
    }
    if (!m_layerCached || size().isEmpty()) {
        paintLayer(painter, false);
    } else {
        if (m_layer.isNull() || layer != m_layerKey) {
            // The pixmap is sized in device pixels and told its ratio, so it is drawn at (0, 0) in
            // widget coordinates and stays sharp: 800 by 400 at ratio 2 gives 1600 by 800.
            const qreal ratio = devicePixelRatioF();
            m_layer = QPixmap(size() * ratio);
            m_layer.setDevicePixelRatio(ratio);
            m_layer.fill(Qt::transparent);
            QPainter layerPainter(&m_layer);
            paintLayer(layerPainter, true);
            // The key can be moved away only now: frameKey, which starts from it, has already made
            // its copy above.
            m_layerKey = std::move(layer);
            ++m_layerBuilds;
        }
        painter.drawPixmap(0, 0, m_layer);
    }
    // Text stays out of the layer: glyphs blended onto a transparent picture
    // come out lighter than on the page.
    paintAxisLabels(painter);
    if (!isBound()) {
        m_handle->setGeometry(QRect());
    } else if (g_deviceLocked) {
        paintLockedLine(painter);
    } else {
        paintShownChannel(painter);
    }
    if (keep) {
        // Taken after the last drawing call. The animated handle is a child widget that Qt paints
        // after its parent, so it is not part of the frame.
        m_frame.painted = target->copy(device);
        // Maps widget coordinates into the kept image, whose corner is the widget's corner. With
        // the widget at (100, 50) in the target and scale 1, its pixel (3, 4) lies at (103, 54)
        // there and at (3, 4) in the frame.
        m_frame.transform = painter.deviceTransform() * QTransform::fromTranslate(-device.left(), -device.top());
        m_frame.key = std::move(key);
        m_frameWanted = false;
    }
}

bool CCFStatic::paintFromFrame(QPainter &painter, const QRegion &exposed, const QByteArray &key)
{
    QImage *target = paintedImage(painter);
    // The formats must match because pixels are compared and copied as raw bytes, without
    // conversion.
    if (!target || m_frame.key.isEmpty() || key != m_frame.key || m_frame.painted.format() != target->format())
        return false;
    // Where the widget lies in the picture now, and where it lay in the frame.
    const QTransform now = painter.deviceTransform();
    const QTransform then = m_frame.transform;
    if (now.m11() != then.m11())
        return false;
    const QRect frameRect = m_frame.painted.rect();
    // All parts are checked before any is copied. A refusal therefore leaves the target untouched,
    // and paintEvent can go on to paint everything normally.
    std::vector<std::pair<QRect, QPoint>> parts;
    for (const QRect &r : exposed) {
        const QRect part = r & rect();
        if (part.isEmpty())
            continue;
        const QRect inTarget = deviceRect(now, part);
        const QPoint inFrame = deviceRect(then, part).topLeft();
        // Both areas must lie inside their images before sameRows reads them; the order of these
        // conditions ensures that.
        if (!target->rect().contains(inTarget) || !frameRect.contains(QRect(inFrame, inTarget.size()))
            || !sameRows(*target, inTarget, m_frame.beneath, inFrame))
            return false;
        parts.emplace_back(inTarget, inFrame);
    }
    for (const auto &part : parts) {
        const QRect &inTarget = part.first;
        const int bytes = inTarget.width() * 4;
        for (int y = 0; y < inTarget.height(); ++y)
            std::memcpy(target->scanLine(inTarget.top() + y) + inTarget.left() * 4,
                        m_frame.painted.constScanLine(part.second.y() + y) + part.second.x() * 4, size_t(bytes));
    }
    ++m_framePaints;
    return true;
}

int CCFStatic::shownItem(int n) const
{
    // Markers 0 to 9 are the bands themselves. In output mode 10 and 11 become items 31 and 32, so
    // a loop over 12 markers visits 0 to 9, 31 and 32.
    if (crossoverHandlesExist() && n == 10)
        return m_highPassItem;
    if (crossoverHandlesExist() && n == 11)
        return m_lowPassItem;
    return n;
}

QString CCFStatic::markerLabel(int item) const
{
    if (m_mainFilter->isCrossover(item))
        return item == m_highPassItem ? QStringLiteral("H") : QStringLiteral("L");
    const bool output = m_mode != kInputMode;
    const int channel = !output ? g_currentInputChannel
                                : (m_wholeUnitMode ? lastOutputIndex() : g_currentOutputChannel);
    // The number shown is the band's display position counted from 1, not its item number:
    // position 0 reads "1". The channel comes from the current-channel globals, or from
    // lastOutputIndex in whole-unit mode, not from m_channel.
    return QString::number(bandDisplayPosition(channel, item, output) + 1);
}

QByteArray CCFStatic::frameKey(const QByteArray &layer) const
{
    QByteArray key = layer;
    addToKey(key, devicePixelRatioF());
    // These colours are used outside the layer, so the layer's key does not hold them. Anything
    // newly drawn above the layer needs its inputs added here, or old frames will be copied.
    const QRgb colours[] = {m_labelColour.rgba(),   m_markerColour.rgba(), m_markerTextColour.rgba(),
                            m_infoColour.rgba(),    m_qOutlineColour.rgba(), m_qFillColour.rgba(),
                            channelColour(m_channel).rgba()};
    addToKey(key, colours);
    key.append(font().key().toUtf8());
    key.append(m_markerFont.key().toUtf8());
    // Unbound or locked, only the labels and perhaps the flat line are drawn, and the values so
    // far, the channel's colour among them, cover those.
    if (!isBound() || g_deviceLocked)
        return key;
    const int ints[] = {m_channel, m_selectedItem, m_graphicMode, m_itemCount, m_highPassItem, m_lowPassItem};
    addToKey(key, ints);
    // The computed points go in, not the channel's record, so the key follows the curve as it will
    // be stroked, whatever made the filter change it.
    const QVector<QPointF> &points = m_mainFilter->curvePoints();
    key.append(reinterpret_cast<const char *>(points.constData()), int(points.size() * int(sizeof(QPointF))));
    for (int n = 0; n < m_itemCount; ++n) {
        const int item = shownItem(n);
        addToKey(key, m_mainFilter->itemSquare(item));
        key.append(markerLabel(item).toUtf8());
    }
    if (m_selectedItem != kNoItem) {
        addToKey(key, m_mainFilter->itemTextBox(m_selectedItem));
        key.append(m_mainFilter->itemInfoText(m_selectedItem).toUtf8());
        const bool q = m_mainFilter->isBand(m_selectedItem) && qHandlesShown(m_selectedItem);
        addToKey(key, q);
        if (q) {
            addToKey(key, m_mainFilter->leftQSquare(m_selectedItem));
            addToKey(key, m_mainFilter->rightQSquare(m_selectedItem));
        }
    }
    return key;
}

void CCFStatic::setLayerCached(bool on)
{
    m_layerCached = on;
    // Only the layer is dropped. The background and the curves have keys of their own and are used
    // again when caching is switched back on.
    m_layer = QPixmap();
    m_layerKey.clear();
    update();
}

QByteArray CCFStatic::layerKey() const
{
    // The layer lies on the background. Not the shown channel itself: the
    // list below names the curves drawn, so a switch between two channels
    // the layer does not draw keeps it.
    QByteArray key = backgroundKey();
    const int ints[] = {m_mode, m_wholeUnitMode, isBound(), g_deviceLocked != 0};
    addToKey(key, ints);
    if (!isBound() || g_deviceLocked)
        return key;
    // Every shown channel by number, with what its curve is computed from.
    const bool input = m_mode == kInputMode;
    const int count = input ? kInputCount : kOutputCount;
    for (int i = 0; i < count; ++i) {
        if (!otherCurveShown(i))
            continue;
        addToKey(key, i);
        appendCurveSource(key, input, i);
    }
    return key;
}

void CCFStatic::paintLayer(QPainter &painter, bool cached)
{
    if (cached) {
        // A copy onto the empty layer: the same pixels as blending it there.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, cachedBackground());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else
        paintBackground(painter);
    // Unbound or locked, the layer is the bare background, which is why layerKey stops early in
    // the same two cases.
    if (isBound() && !g_deviceLocked)
        paintOtherCurves(painter, cached);
}

QByteArray CCFStatic::backgroundKey() const
{
    QByteArray key;
    const int ints[] = {width(), height(), m_plot.left(), m_plot.top(), m_plot.right(), m_plot.bottom()};
    addToKey(key, ints);
    addToKey(key, devicePixelRatioF());
    addToKey(key, double(g_uiScale));
    const QRgb colours[] = {m_frameColour.rgba(), m_gridColour.rgba()};
    addToKey(key, colours);
    // A newly loaded picture has another cacheKey, so a theme change is noticed even where size
    // and colours stay the same.
    addToKey(key, m_watermark.cacheKey());
    return key;
}

const QPixmap &CCFStatic::cachedBackground()
{
    // The reference returned is to the member, so it shows the new picture after a later rebuild;
    // paintLayer draws from it at once.
    QByteArray key = backgroundKey();
    if (m_background.isNull() || key != m_backgroundKey) {
        const qreal ratio = devicePixelRatioF();
        m_background = QPixmap(size() * ratio);
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::transparent);
        QPainter painter(&m_background);
        paintBackground(painter);
        m_backgroundKey = std::move(key);
        ++m_backgroundBuilds;
    }
    return m_background;
}

QByteArray CCFStatic::curveKey(int channel) const
{
    // Colour and pixel ratio are left out: only the path in widget coordinates is kept, and the
    // pen is chosen when it is drawn.
    QByteArray key;
    const int ints[] = {m_mode, m_plot.left(), m_plot.top(), m_plot.right(), m_plot.bottom()};
    addToKey(key, ints);
    addToKey(key, double(g_uiScale));
    appendCurveSource(key, m_mode == kInputMode, channel);
    return key;
}

const QPainterPath *CCFStatic::cachedCurve(int channel)
{
    if (channel < 0)
        return nullptr;
    // Growing the vector may move its entries, so a pointer returned earlier is good only until
    // the next call. paintOtherCurves draws each path before it asks for another.
    if (size_t(channel) >= m_otherCurves.size())
        m_otherCurves.resize(size_t(channel) + 1);
    CachedCurve &curve = m_otherCurves[size_t(channel)];
    QByteArray key = curveKey(channel);
    if (key != curve.key) {
        // The answer that a channel has no curve is kept as well, so such a channel is not
        // computed again on every layer build. A fresh entry has an empty key, which never equals
        // a built one.
        curve.exists = m_otherFilter->setGeometry(m_plot, channel, m_mode);
        curve.path = curve.exists ? buildSmoothPath(m_otherFilter->curvePoints(), false, 0.5, 2) : QPainterPath();
        curve.key = std::move(key);
        ++m_curveBuilds;
    }
    return curve.exists ? &curve.path : nullptr;
}

void CCFStatic::paintBackground(QPainter &painter)
{
    const double s = g_uiScale;
    const int w = m_plot.width();
    const int h = m_plot.height();
    if (w < 1 || h < 1)
        return;
    // The watermark gets a box of 90 percent of the plot. It is centred by the size it really came
    // out with, which may differ from the box.
    const QSize watermarkSize(int(w * 0.9), int(h * 0.9));
    if (!m_watermark.isNull() && !watermarkSize.isEmpty()) {
        // Scaled once per plot size; the picture is the same every time.
        if (m_scaledWatermarkFor != watermarkSize) {
            m_scaledWatermarkFor = watermarkSize;
            m_scaledWatermark = scalePixmap(watermarkPath(), watermarkSize);
        }
        const QSize shown = logicalSize(m_scaledWatermark);
        painter.drawPixmap(int(kPlotLeft * s + (w / 2 - shown.width() / 2)),
                           int(kPlotTop * s + h / 2 - shown.height() / 2), m_scaledWatermark);
    }
    painter.setPen(linePen(m_frameColour, 1));
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide reaches one pixel past the given width and height, so w - 1 and h
    // - 1 keep it on the plot's own border pixels.
    painter.drawRect(QRect(m_plot.left(), m_plot.top(), w - 1, h - 1));
    painter.setPen(linePen(m_gridColour, 1));
    for (int i = 1; i <= 26; ++i) {
        const int x = int(m_gridX[i]);
        painter.drawLine(x, m_plot.top() + 1, x, m_plot.bottom());
    }
    // Seven lines cut the height into eight fields, one for each step between the dB labels: with
    // a height of 320 they stand 40 apart, the fourth at 160.
    for (int i = 1; i <= 7; ++i) {
        const int y = m_plot.top() + int(i * h * 0.125);
        painter.drawLine(m_plot.left(), y, m_plot.right(), y);
    }
}

void CCFStatic::paintAxisLabels(QPainter &painter)
{
    const double s = g_uiScale;
    const int w = m_plot.width();
    const int h = m_plot.height();
    if (w < 1 || h < 1)
        return;
    painter.setPen(m_labelColour);
    painter.setFont(font());
    for (int i = 0; i < 9; ++i) {
        // y is the text's baseline. Five pixels below a line sets the label about level with it;
        // the topmost goes eight below the plot's edge.
        const int y = i == 0 ? m_plot.top() + 8 : m_plot.top() + int(i * h * 0.125) + 5;
        painter.drawText(int(kDbLabelsLeft * s), y, QString::fromLatin1(kDbLabels[i]));
    }
    for (const FrequencyLabel &label : kFrequencyLabels)
        painter.drawText(int(kPlotLeft * s + freqToXF(label.hertz, w) - label.shift),
                         int(h + kFrequencyLabelsBaseline * s), QString::fromLatin1(label.text));
}

void CCFStatic::strokeChannel(QPainter &painter, const EQFilter &filter, int channel)
{
    painter.setPen(linePen(channelColour(channel), 2));
    painter.setBrush(Qt::NoBrush);
    // The smoothing arguments must stay the same as in cachedCurve, or a curve would change its
    // shape with caching switched on or off.
    painter.drawPath(buildSmoothPath(filter.curvePoints(), false, 0.5, 2));
}

void CCFStatic::paintOtherCurves(QPainter &painter, bool cached)
{
    // Without caching this is the widget's own painter, which goes on to draw the axis labels;
    // restoring keeps the clip and the antialiasing from reaching them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(m_plot);
    const int count = m_mode == kInputMode ? kInputCount : kOutputCount;
    for (int i = 0; i < count; ++i) {
        if (!otherCurveShown(i))
            continue;
        if (!cached) {
            // One filter serves all the other channels in turn and stays bound to the last one, so
            // it must be bound again before its points are used.
            if (m_otherFilter->setGeometry(m_plot, i, m_mode))
                strokeChannel(painter, *m_otherFilter, i);
        } else if (const QPainterPath *path = cachedCurve(i)) {
            painter.setPen(linePen(channelColour(i), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(*path);
        }
    }
    painter.restore();
}

void CCFStatic::paintShownChannel(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The handle is placed only while the selected item's marker is drawn. With no selection
    // nothing would move it, so it is put away here.
    if (m_selectedItem == kNoItem)
        m_handle->setGeometry(QRect());
    painter.setClipRect(m_plot);
    strokeChannel(painter, *m_mainFilter, m_channel);

    // Markers may reach over the plot's edge and are drawn whole; the clip returns below for the
    // information text and the Q squares.
    painter.setClipping(false);
    painter.setFont(m_markerFont);
    for (int n = 0; n < m_itemCount; ++n) {
        const int item = shownItem(n);
        // The selected item passes false and is not painted here: drawItemMarker moves the
        // animated handle to its place instead.
        drawItemMarker(painter, item, item != m_selectedItem);
    }

    if (m_selectedItem == kNoItem)
        return;
    painter.setClipRect(m_plot);
    painter.setPen(m_infoColour);
    painter.drawText(m_mainFilter->itemTextBox(m_selectedItem), Qt::AlignCenter,
                     m_mainFilter->itemInfoText(m_selectedItem));
    if (m_mainFilter->isBand(m_selectedItem) && qHandlesShown(m_selectedItem)) {
        painter.setPen(linePen(m_qOutlineColour, 1));
        painter.setBrush(m_qFillColour);
        painter.drawRect(m_mainFilter->leftQSquare(m_selectedItem));
        painter.drawRect(m_mainFilter->rightQSquare(m_selectedItem));
    }
}

void CCFStatic::drawItemMarker(QPainter &painter, int item, bool notSelected)
{
    if ((m_mode == kInputMode || m_wholeUnitMode) && item >= m_highPassItem)
        return;
    const QRectF square = m_mainFilter->itemSquare(item);
    if (square.isNull())
        return;
    const bool crossover = m_mainFilter->isCrossover(item);
    const QString label = markerLabel(item);
    const QColor colour = crossover ? kCrossoverColour : m_markerColour;
    if (notSelected) {
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse(square);
        painter.setPen(m_markerTextColour);
        painter.drawText(square, Qt::AlignCenter, label);
        return;
    }
    const double s = g_uiScale;
    // The handle is larger than the marker it replaces. At scale 1 a square at (100, 60) of 20 by
    // 20 gives a handle at (84, 44) of 54 by 54.
    m_handle->setGeometry(int(square.x() - 16 * s), int(square.y() - 16 * s), int(square.width() + 34 * s),
                          int(square.height() + 34 * s));
    m_handle->setTextColor(crossover ? QColor("#fff") : QColor("#ffbe00"));
    m_handle->setFillColor(crossover ? kCrossoverColour : QColor("#4c442c"));
    m_handle->setLabel(label);
    m_handle->setAnimating(true);
}

void CCFStatic::paintLockedLine(QPainter &painter)
{
    m_handle->setGeometry(QRect());
    const int y = int(m_plot.height() / 2 + kPlotTop * g_uiScale);
    painter.setPen(linePen(channelColour(m_channel), 2));
    painter.drawLine(m_plot.left(), y, m_plot.right(), y);
}

// --- Mouse ------------------------------------------------------------------

CCFStatic::Hit CCFStatic::hitTest(const QPoint &point) const
{
    Hit hit;
    // Within one band the Q squares are tried before its marker. Between bands the lowest number
    // wins, as the loop stops at the first hit.
    for (int i = 0; i < m_mainFilter->bandCount() && i < m_itemCount; ++i) {
        if (qHandlesShown(i)) {
            if (m_mainFilter->leftQSquare(i).contains(point)) {
                hit = {i, true, false};
                break;
            }
            if (m_mainFilter->rightQSquare(i).contains(point)) {
                hit = {i, false, true};
                break;
            }
        }
        if (m_mainFilter->itemSquare(i).contains(point)) {
            hit.item = i;
            break;
        }
    }
    // Overlapping squares: the crossover corners win, the low-pass last.
    if (crossoverHandlesExist()) {
        for (int item : {m_highPassItem, m_lowPassItem})
            if (m_mainFilter->itemSquare(item).contains(point))
                hit = {item, false, false};
    }
    return hit;
}

void CCFStatic::pushHistory() const
{
    if (m_mode == kInputMode)
        pushInputHistory(m_channel);
    else
        pushOutputHistory(m_channel);
}

void CCFStatic::mouseMoveEvent(QMouseEvent *event)
{
    if (g_deviceLocked || !isBound())
        return;
    const int dragged = m_mainFilter->draggedItem();
    // Without the left button held, a move counts as hovering even if a dragged item is still set.
    if (dragged != kNoItem && (event->buttons() & Qt::LeftButton)) {
        const QPoint p = event->pos();
        bool changed;
        // The Q flags were set by the press and come first, because the dragged item is the same
        // band whether its marker or its Q handle was grabbed.
        if (m_mainFilter->qDragLeft() || m_mainFilter->qDragRight()) {
            changed = m_mainFilter->dragBandwidth(p.x(), p.y(), dragged);
        } else if (m_mainFilter->isCrossover(dragged)) {
            int bound;
            {
                const CrossoverEntry &x = g_workImage.outputs[m_channel].crossover;
                // The drag is given the other corner's frequency: with the low-pass at 8000,
                // dragging the high-pass passes 8000.
                bound = dragged == m_highPassItem ? x.lowPassFrequency : x.highPassFrequency;
            }
            changed = m_mainFilter->dragCrossover(p.x(), p.y(), bound, dragged);
        } else {
            changed = m_mainFilter->dragBand(p.x(), p.y(), dragged);
            // Sent for each step of a band drag, even when dragBand reports no change; eqChanged
            // below is sent only for a change.
            emit freqChanged();
        }
        if (changed) {
            emit eqChanged(dragged, false);
            update();
        }
        return;
    }
    const Hit hit = hitTest(event->localPos().toPoint());
    // A move over empty ground leaves the last item selected, so its text and handles stay while
    // the pointer travels to them.
    if (hit.item != kNoItem)
        m_hoveredItem = m_selectedItem = hit.item;
    setCursor(hit.leftQ || hit.rightQ ? Qt::SizeHorCursor : Qt::ArrowCursor);
    update();
}

void CCFStatic::mousePressEvent(QMouseEvent *event)
{
    if (g_deviceLocked || !isBound() || m_hoveredItem == kNoItem)
        return;
    // This test decides whether the press counts and which Q side it took; the item acted on below
    // is the one the last move left hovered.
    const Hit hit = hitTest(event->localPos().toPoint());
    if (hit.item == kNoItem)
        return;
    m_mainFilter->setQDragFlags(hit.leftQ, hit.rightQ);
    // A channel's first press is undoable even when the item number repeats
    // the one last pressed on another channel.
    const ChannelHistory &history = m_mode == kInputMode ? g_inputHistory[m_channel] : g_outputHistory[m_channel];
    // The snapshot is taken before the drag starts, so undo leads back to the state before it.
    // Pressing the same item again adds none while the channel has a history.
    if (m_hoveredItem != m_lastPressedItem || history.snapshots.isEmpty()) {
        pushHistory();
    }
    m_selectedItem = m_hoveredItem;
    m_mainFilter->setDraggedItem(m_hoveredItem);
    m_mainFilter->setGrabOffset(event->pos().x(), event->pos().y(), m_hoveredItem);
    emit eqChanged(m_hoveredItem, false);
    if (m_mainFilter->isCrossover(m_hoveredItem))
        update();
    m_lastPressedItem = m_hoveredItem;
}

void CCFStatic::mouseReleaseEvent(QMouseEvent *)
{
    // Ends the drag, which also lets paintEvent keep frames again. The Q flags may stay as they
    // are, since every accepted press sets both anew.
    m_mainFilter->setDraggedItem(kNoItem);
}

void CCFStatic::leaveEvent(QEvent *event)
{
    if (isBound()) {
        // Asked for on every leave while bound, whether or not anything was dragged, so that the
        // state after the last edit reaches the history as well.
        pushHistory();
    }
    QLabel::leaveEvent(event);
}

void CCFStatic::enterEvent(QEvent *event)
{
    QLabel::enterEvent(event);
}
