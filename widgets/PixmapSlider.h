#pragma once
// A slider drawn from theme images: a groove, a second groove image over the
// part from the groove's start to the thumb, and a thumb with a focus image.
// Taller-than-wide grooves make a vertical slider with the maximum on top.

#include <QPixmap>
#include <QWidget>

class PixmapSlider : public QWidget
{
    Q_OBJECT
public:
    explicit PixmapSlider(QWidget *parent = nullptr);

    void setGroovePixmaps(const QString &groove, const QString &fill);
    void setThumbPixmaps(const QString &thumb, const QString &focusThumb);
    void setMargins(int left, int top, int right, int bottom);
    void setRange(int minimum, int maximum);
    void setValue(int value, bool notify = false);
    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    bool isVertical() const { return m_vertical; }
    void stepUp();
    void stepDown();
    void setBuddy(QWidget *buddy, bool buddyTakesFocus);
    void setReadOnly(bool readOnly);
    void setDisabledColor(const QString &colour);

    // Thumb-centre position along the axis for a value, and back.
    int valueFromPosition(int position) const;
    int positionFromValue(int value) const;
    // Where the thumb is drawn at the current value.
    QRect thumbRect() const;

signals:
    void sliderClicked();
    void valueChanged(int value);
    void sliderFocusOut();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int grooveLength() const;
    int startMargin() const;
    int endMargin() const;
    int thumbLength() const;
    int thumbCentre() const;
    int axisCoordinate(const QPoint &p) const;
    int limitedTarget(int target) const;
    int valueAt(int position) const;

    bool m_focusLook = false;
    bool m_dragging = false;
    bool m_thumbGrabbed = false;
    bool m_readOnly = false;
    int m_grabOffset = 0;
    bool m_vertical = false;
    int m_pageStep = 1;
    int m_value = 0;
    int m_maximum = 0;
    int m_minimum = 0;
    int m_thumbHeight = 0;
    int m_thumbWidth = 0;
    bool m_buddyTakesFocus = false;
    QWidget *m_buddy = nullptr;
    QString m_disabledColour = QStringLiteral("#000");
    QPixmap m_groove, m_fill, m_thumb, m_focusThumb;
    QRect m_grooveRect;
    int m_marginLeft = 0, m_marginRight = 0, m_marginTop = 0, m_marginBottom = 0;
};
