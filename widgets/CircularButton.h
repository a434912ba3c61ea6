#pragma once
// A round push button painted in code (sensitivity form).

#include <QColor>
#include <QPushButton>

class CircularButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CircularButton(QWidget *parent = nullptr);

    void setNormalColor(const QColor &colour);
    // The square the circle is painted in, for a widget of this size.
    QRect circleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_normalFill = QColor("#040000");
    QColor m_hoverFill = QColor("#818693");
    QColor m_checkedFill = QColor("#ffbe00");
    QColor m_borderColour = QColor("#000000");
    QColor m_textColour = QColor("#FFFFFF");
    int m_borderWidth = 0;
    bool m_hover = false;
};
