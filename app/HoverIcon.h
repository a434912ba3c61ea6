#pragma once
// A plain push button's theme image, swapped for its hover image while the
// pointer is over the button. The frame buttons of the frameless window are
// plain QPushButtons; without an image they would show nothing at all.

#include <QObject>
#include <QPixmap>

class QPushButton;

class HoverIcon : public QObject
{
    Q_OBJECT
public:
    // Image paths without extension, scaled like every theme image. Calling
    // it again (a theme change) replaces the images of the same button.
    static HoverIcon *apply(QPushButton *button, const QString &normal, const QString &hover);

    const QPixmap &normalPixmap() const { return m_normal; }
    const QPixmap &hoverPixmap() const { return m_hover; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HoverIcon(QPushButton *button);
    void show(bool hovered);

    QPushButton *m_button;
    QPixmap m_normal;
    QPixmap m_hover;
};
