#pragma once
// The small plus or minus button beside a slider: one mouseClicked() 100 ms
// after a left press, then one every 200 ms while the button is held.

#include <QPushButton>
#include <QTimer>

class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget *parent = nullptr);

    // In toggle mode a press inverts the checked state instead of repeating.
    void setToggleMode(bool on) { m_toggleMode = on; }

signals:
    void mouseClicked();
    void doubleClicked();
    void mouseEntered();
    void mouseLeaved();
    void btnClicked(bool checked);
    void rightButtonClicked(QPoint globalPos);

public slots:
    void slotTimerTimeOut();
    void SLOT_PressTimeOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QTimer m_firstStepTimer;
    QTimer m_repeatTimer;
    bool m_toggleMode = false;
};
