#pragma once
// The themed push button: up to four state images (normal, hover, selected,
// selected while hovered) with a text over them. "Selected" is the button's
// own flag, mirrored into the checked state only for checkable buttons.

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVariant>

class myPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit myPushButton(QWidget *parent = nullptr);

    // Image paths without extension: normal, hover, selected, selected-hover,
    // centring reference, spare. An empty selected-hover means the selected one.
    void setPixmaps(const QString &normal, const QString &hover, const QString &selected,
                    const QString &selectedHover = QString(), const QString &fifth = QString(),
                    const QString &sixth = QString());
    void setTexts(const QString &text, const QString &selectedText = QString());
    QString captionText() const { return m_text; }
    QString selectedCaptionText() const { return m_selectedText; }
    void setTextColors(const QColor &normal, const QColor &hover, const QColor &selected,
                       const QColor &selectedHover = QColor());
    void setFontPixelSize(int size);
    int fontPixelSize() const { return m_fontPixelSize; }
    void setTextTopOffset(int offset);
    void setTextLeftMargin(int margin);
    void setTextRightMargin(int margin);
    void setTextBottom(int bottom);
    void setSubCaption(const QString &caption);
    void setSelected(bool selected, bool emitEntered = false);
    bool isSelected() const { return m_selected; }
    void setLabelMode(bool on);
    // For captions the user names (preset slots): one wider than the text
    // rectangle ends in an ellipsis, and the whole caption is the tool tip.
    void setElideCaption(bool on);
    bool elidesCaption() const { return m_elideCaption; }
    // Fixes the width to leastWidth (the face's width when negative), or
    // wider where a caption needs more; a face too narrow for the caption is
    // stretched to hold it. Called again after new images or texts.
    void fitWidthToCaption(int leastWidth = -1);

    // Where and in which font the caption is drawn: its own size, the rest
    // from the widget's (style sheet's) font, as the painter resolves it.
    QRect textRect() const;
    QFont captionFont() const { return m_font.resolve(font()); }

    // Takes the focus on a left press; pages assign it directly.
    QWidget *buddy = nullptr;
    // A value pages store on the button (tab buttons: their page index).
    QVariant m_value = QVariant(0);

signals:
    void mouseEntered();
    void mouseLeaved();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateCaptionTip();
    // The caption cut to width, kept while caption, width and font stay.
    const QString &elidedCaption(const QString &caption, int width);
    // The images of m_imagePaths at the scale; stretched to that width when
    // it is above 0.
    void loadImages(int stretchedWidth);

    bool m_hover = false;
    bool m_selected = false;
    QString m_subCaption;
    QString m_text;
    QString m_selectedText;
    QStringList m_imagePaths;
    // Set by fitWidthToCaption until new images come: a font change fits again.
    bool m_fitted = false;
    int m_fittedLeastWidth = -1;
    QPixmap m_normal, m_hoverPix, m_selectedPix, m_selectedHoverPix, m_fifth, m_sixth;
    QColor m_normalColor = QColor("#000");
    QColor m_hoverColor = QColor("#F00");
    QColor m_selectedColor = QColor("#FFF");
    QColor m_selectedHoverColor;
    QFont m_font;
    bool m_labelMode = false;
    bool m_elideCaption = false;
    QString m_elidedFrom;
    int m_elidedWidth = -1;
    QFont m_elidedFont;
    QString m_elided;
    int m_textTopOffset = -1;
    int m_textLeftMargin = 0;
    int m_textRightMargin = 0;
    int m_textBottom = 0;
    int m_fontPixelSize = 17;
};
