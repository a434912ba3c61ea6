#pragma once
// The drop-down selector drawn as a theme image (normal and hover); its
// current text sits in a read-only PopupLineEdit over the image, and a click
// on it opens the list when the list has at least two items.

#include <QComboBox>
#include <QPixmap>

class PopupLineEdit;

class ComBoxBtn : public QComboBox
{
    Q_OBJECT
public:
    explicit ComBoxBtn(QWidget *parent = nullptr);

    void setPixmaps(const QString &normal, const QString &hover);
    void setTextColor(const QString &colour);
    void setStrikeThrough(bool on, const QString &colour);
    PopupLineEdit *display() const { return m_display; }

signals:
    void signalclicked();

public slots:
    void popupTop();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int heightForFont(int faceHeight) const;
    void fitFaceToFont();

    bool m_hover = false;
    int m_arrowWidth = 12;
    QPixmap m_normalFace;   // the theme's images at the display's scale
    QPixmap m_hoverFace;
    QPixmap m_normal;       // as drawn: stretched to the font's height where needed
    QPixmap m_hoverPix;
    PopupLineEdit *m_display;
};
