#pragma once
// A label whose text colour the page sets; a linked NumSpin switches it to
// the focus colour while the spin has the focus.

#include <QFont>
#include <QLabel>

class NumLabel : public QLabel
{
    Q_OBJECT
public:
    explicit NumLabel(QWidget *parent = nullptr);

    void setTextColor(const QString &colour);
    QString textColor() const { return m_currentColour; }
    void showFocusColor();
    void showNormalColor();
    void setClickable(bool on);
    bool isClickable() const { return m_clickable; }

signals:
    void clicked();
    void mouseEntered();
    void mouseLeaved();
    void doubleClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_currentColour = QStringLiteral("#666");
    QString m_focusColour = QStringLiteral("#F00");
    QString m_normalColour = QStringLiteral("#666");
    QFont m_font;
    bool m_clickable = false;
};
