/*
 * Paints a push button from scaled state images with a caption laid over them. setPixmaps() stores
 * the paths and loadImages() turns them into pixmaps; the enter and leave events and setSelected()
 * flip two flags, and paintEvent() picks image, colour and caption from those flags.
 * fitWidthToCaption() measures the captions against the first image and may reload the whole set
 * stretched, so images and texts have to be set before it.
 */
#include "widgets/myPushButton.h"

#include "device/DisplayScale.h"
#include "app/ThemeManager.h"
#include "widgets/LayoutTimer.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Room a fitted face keeps at each end of its caption, in design pixels,
// and at least on screen: the face's border, two pixels of face and one
// for the odd pixel of centring.
constexpr int kCaptionAir = 3;
constexpr int kLeastCaptionAirPx = 4;

} // namespace

myPushButton::myPushButton(QWidget *parent)
    : QPushButton(parent)
{
    m_font.setPixelSize(scaledFontPixels(m_fontPixelSize, g_uiScale));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // Images are scaled once and kept by the widgets; the cache only costs memory.
    QPixmapCache::setCacheLimit(1);
    LayoutTimer::singleShot(100, this, [this] {
        setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
    });
}

void myPushButton::setPixmaps(const QString &normal, const QString &hover, const QString &selected,
                              const QString &selectedHover, const QString &fifth, const QString &sixth)
{
    m_imagePaths = QStringList{normal, hover, selected, selectedHover, fifth, sixth};
    m_fitted = false;
    loadImages(0);
    resize(logicalSize(m_normal));
    setFixedSize(logicalSize(m_normal));
}

// The normal image is scaled first, and its logical size is the box the others are scaled into, so
// the states match. A stretch changes the width alone: an 80 x 30 face loaded for width 120
// becomes 120 x 30.
void myPushButton::loadImages(int stretchedWidth)
{
    const QString selectedHover = m_imagePaths.value(3);
    m_normal = scalePixmap(m_imagePaths.value(0));
    if (stretchedWidth > 0 && !m_normal.isNull())
        m_normal = scalePixmap(m_imagePaths.value(0), QSize(stretchedWidth, logicalSize(m_normal).height()),
                               Qt::IgnoreAspectRatio);
    const QSize size = logicalSize(m_normal);
    const Qt::AspectRatioMode mode = stretchedWidth > 0 ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio;
    auto load = [&size, mode](const QString &path) { return scalePixmap(path, size, mode); };
    m_hoverPix = load(m_imagePaths.value(1));
    m_selectedPix = load(m_imagePaths.value(2));
    const QPixmap five = load(m_imagePaths.value(4));
    const QPixmap six = load(m_imagePaths.value(5));
    m_fifth = five.isNull() ? m_normal : five;
    m_sixth = six.isNull() ? m_normal : six;
    m_selectedHoverPix = selectedHover.isEmpty() ? m_selectedPix : load(selectedHover);
    // True only when the normal and the sixth image are both missing; the fifth then stands in.
    if (m_sixth.isNull() && !m_fifth.isNull())
        m_sixth = m_fifth;
}

void myPushButton::setTexts(const QString &text, const QString &selectedText)
{
    m_text = text;
    m_selectedText = selectedText.isEmpty() ? text : selectedText;
    updateCaptionTip();
    update();
}

// Without a valid selectedHover the hover colour serves both states.
void myPushButton::setTextColors(const QColor &normal, const QColor &hover, const QColor &selected,
                                 const QColor &selectedHover)
{
    m_normalColor = normal;
    m_hoverColor = hover;
    m_selectedColor = selected;
    m_selectedHoverColor = selectedHover.isValid() ? selectedHover : hover;
}

void myPushButton::setFontPixelSize(int size)
{
    m_fontPixelSize = size;
    m_font.setPixelSize(scaledFontPixels(size, g_uiScale));
}

// These setters only store their value; it counts from the next paint or fit on.
void myPushButton::setTextTopOffset(int offset) { m_textTopOffset = offset; }
void myPushButton::setTextLeftMargin(int margin) { m_textLeftMargin = margin; }
void myPushButton::setTextRightMargin(int margin) { m_textRightMargin = margin; }
void myPushButton::setTextBottom(int bottom) { m_textBottom = bottom; }
void myPushButton::setSubCaption(const QString &caption) { m_subCaption = caption; }

// The flag is kept apart from Qt's checked state, so a button that is not checkable can be
// selected too. With emitEntered the signal goes out even when the flag did not change.
void myPushButton::setSelected(bool selected, bool emitEntered)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
    if (isCheckable())
        QAbstractButton::setChecked(selected);
    if (emitEntered)
        emit mouseEntered();
}

// In this mode paintEvent() leaves the drawing to QPushButton, so the state images and the
// setTexts() captions are not shown. Being disabled, the button also takes no hover from
// enterEvent().
void myPushButton::setLabelMode(bool on)
{
    m_labelMode = on;
    if (on) {
        setCursor(Qt::ArrowCursor);
        setEnabled(false);
        setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    } else {
        setCursor(Qt::PointingHandCursor);
        setEnabled(true);
    }
    update();
}

void myPushButton::setElideCaption(bool on)
{
    m_elideCaption = on;
    updateCaptionTip();
    update();
}

// Both captions are measured, so selecting the button never needs another width. The right margin
// is added because textRect() takes it off again; the left margin only shifts that rectangle. At
// scale 1 a 90 pixel caption without margin needs 90 + 2 * 4 = 98: an 80 pixel face is stretched
// to 98, while a 120 pixel face stays as it is.
void myPushButton::fitWidthToCaption(int leastWidth)
{
    m_fittedLeastWidth = leastWidth;
    m_fitted = true;
    const QFontMetrics metrics(captionFont());
    const int caption = qMax(metrics.horizontalAdvance(m_text), metrics.horizontalAdvance(m_selectedText))
                        + qRound(m_textRightMargin * g_uiScale);
    // The width holds the caption with air at both ends, and the face is
    // laid to that width: the text never runs onto the face's border, and
    // no border is cut off at the sides.
    const int air = qMax(qRound(kCaptionAir * g_uiScale), kLeastCaptionAirPx);
    // The least air wins at small scales: at scale 1 it is 4 over 3, at scale 2 the scaled 6 wins.
    const int held = caption + 2 * air;
    const int face = logicalSize(scalePixmap(m_imagePaths.value(0))).width();
    const int width = qMax(leastWidth < 0 ? face : leastWidth, held);
    // A least width below the face's squeezes the images: face 80, least 60 and held 48 give 60.
    // Passing 0 loads them unstretched.
    loadImages(width != face ? width : 0);
    setFixedWidth(width);
    update();
}

void myPushButton::updateCaptionTip()
{
    // Always, not only once it is cut: whether a name was cut depends on the
    // font and scale, and the user reads the whole name the same way on every
    // button of the row.
    if (m_elideCaption)
        setToolTip(m_text);
}

// The caption is centred in this rectangle, so the top offset is doubled to move the text by the
// offset itself: height 30 and offset 4 give top 8, and the centre drops from 15 to 19. The left
// margin shifts the rectangle and the right one narrows it: width 100 with margins 10 and 20 runs
// from 10 to 89.
QRect myPushButton::textRect() const
{
    const float s = g_uiScale;
    const int left = qRound(m_textLeftMargin * s);
    int top = qRound(2 * m_textTopOffset * s);
    const int right = left + width() - qRound(m_textRightMargin * s) - 1;
    int bottom = m_textBottom != 0 ? qRound(m_textBottom * s) : height();
    // A sub-caption confines the caption to the upper half, unless setTextBottom() gave a bottom
    // of its own.
    if (m_textBottom == 0 && !m_subCaption.isEmpty()) {
        top = qRound((2 * m_textTopOffset + 4) * s);
        bottom = height() / 2;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void myPushButton::paintEvent(QPaintEvent *event)
{
    if (m_labelMode) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's button without its text: the caption is drawn below, over
    // the image, and laid out only there.
    {
        // This block's end closes the painter before the next one opens, as a widget takes only
        // one active painter at a time.
        QStylePainter base(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        base.drawControl(QStyle::CE_PushButton, option);
    }

    QPainter painter(this);
    const QRect rect = textRect();
    const QPixmap *reference = &m_normal;
    // Without a normal image the fifth gives the size to centre by; with neither, the text
    // rectangle is filled with the window colour and no caption is drawn.
    if (m_normal.isNull()) {
        if (m_fifth.isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Window));
            painter.drawRect(rect);
            return;
        }
        reference = &m_fifth;
    }
    const QSize face = logicalSize(*reference);
    // The position comes from the reference face and not from the image drawn, so each state
    // starts at the same corner.
    const int x = (width() - face.width()) / 2;
    const int y = (height() - face.height()) / 2;

    painter.setFont(m_font);
    // While no caption is set, the button's own text is taken over and kept, for both states.
    if (m_text.isEmpty()) {
        m_text = text();
        m_selectedText = text();
    }
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QPixmap *image;
    QColor colour;
    const QString *caption;
    if (!m_selected) {
        image = m_hover ? &m_hoverPix : &m_normal;
        colour = m_hover ? m_hoverColor : m_normalColor;
        caption = &m_text;
    } else {
        image = m_hover ? &m_selectedHoverPix : &m_selectedPix;
        // The selected-hover colour stays invalid until setTextColors() is called, hence the
        // fallback.
        colour = m_hover ? (m_selectedHoverColor.isValid() ? m_selectedHoverColor : m_hoverColor)
                         : m_selectedColor;
        caption = &m_selectedText;
    }
    if (!image->isNull())
        painter.drawPixmap(x, y, *image);
    if (!caption->isEmpty()) {
        painter.setPen(colour);
        painter.drawText(rect, Qt::AlignCenter, m_elideCaption ? elidedCaption(*caption, rect.width()) : *caption);
    }
    if (!m_subCaption.isEmpty()) {
        // The line starts slightly above the middle, close under the caption: height 40 at scale 1
        // gives rows 17 to 36.
        const int top = int(height() / 2 - 3 * g_uiScale);
        const QRect sub(QPoint(rect.left(), top), QPoint(rect.right(), top + height() / 2 - 1));
        painter.setPen(QColor("#6c6c6c"));
        painter.drawText(sub, Qt::AlignCenter, m_subCaption);
    }
}

// One result is cached, so repaints such as hover changes skip the measuring. The returned
// reference is good until the next call, which may overwrite it.
const QString &myPushButton::elidedCaption(const QString &caption, int width)
{
    const QFont font = captionFont();
    if (caption != m_elidedFrom || width != m_elidedWidth || font != m_elidedFont) {
        m_elidedFrom = caption;
        m_elidedWidth = width;
        m_elidedFont = font;
        m_elided = QFontMetrics(font).elidedText(caption, Qt::ElideRight, width);
    }
    return m_elided;
}

void myPushButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // A disabled button shows no hover image but still emits mouseEntered().
    if (isEnabled()) {
        m_hover = true;
        update();
    }
    emit mouseEntered();
}

void myPushButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // A theme's style sheet changes the family or weight the caption is
    // drawn in: the fitted width and the elision follow.
    if (event->type() == QEvent::FontChange) {
        // The width first asked for is passed again, not the one it led to, so a narrower font can
        // shrink the button.
        if (m_fitted)
            fitWidthToCaption(m_fittedLeastWidth);
        update();
    }
}

void myPushButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    update();
    emit mouseLeaved();
}

void myPushButton::mousePressEvent(QMouseEvent *event)
{
    // The focus moves before the base class handles the press and emits pressed(). The buddy is a
    // plain pointer, so whoever deletes that widget first has to clear it.
    if (event->button() == Qt::LeftButton && buddy)
        buddy->setFocus(Qt::OtherFocusReason);
    QPushButton::mousePressEvent(event);
}

void myPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    // QPushButton emits clicked() for the left button only, so the right one gets its own signal,
    // with the position in global coordinates.
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(mapToGlobal(event->pos()));
}

// The base handler treats the second press as a normal one, running mousePressEvent() again. A
// slot on both signals therefore sees clicked(), doubleClicked() and, after the second release,
// clicked() once more.
void myPushButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
