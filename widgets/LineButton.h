#pragma once
// The flat text button of the curve-visibility rows, painted in code.

#include <QColor>
#include <QPushButton>

class LineButton : public QPushButton
{
    Q_OBJECT
public:
    explicit LineButton(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_text; }
    // The caption's font: its own size, the rest from the widget's (style
    // sheet's) font, as the painter resolves it.
    QFont captionFont() const { return m_font.resolve(font()); }
    void setTextColors(const QColor &normal, const QColor &hover, const QColor &selected);
    void setBackgroundColors(const QColor &normal, const QColor &hover, const QColor &selected);
    // The curve-visibility rows' colours for the current theme; selected
    // shows the channel's own colour.
    void setCurveRowColours(const QColor &channel);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void mouseEntered();
    void mouseLeaved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToLabel();

    // Opacity of the face painted in the button's colour.
    static constexpr double kFaceAlpha = 0.1;

    bool m_hover = false;
    bool m_selected = false;
    QString m_text;
    QString m_selectedText;
    QColor m_textNormal = QColor("#9aa3b3");
    QColor m_textHover = QColor("#3798f2");
    QColor m_textSelected = QColor("#FFF");
    QColor m_backNormal = QColor("#313131");
    QColor m_backHover = QColor("#0fdaef");
    QColor m_backSelected = QColor("#0fdaef");
    QColor m_curveChannel; // set by setCurveRowColours
    int m_topOffset = 0;
    int m_leftOffset = 0;
    QFont m_font;
};
