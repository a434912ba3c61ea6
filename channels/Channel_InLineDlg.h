#pragma once
// The curve-visibility row of the 36 inputs under the input response curve,
// in display order; a toggled button scrolls towards the middle of the row.

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class LineButton;

namespace Ui {
class Channel_InLineDlg;
}

class Channel_InLineDlg : public QWidget
{
    Q_OBJECT
public:
    explicit Channel_InLineDlg(QWidget *parent = nullptr);
    ~Channel_InLineDlg() override;

    void updateVisibleChannels();
    // Recolours the buttons after a theme change.
    void applyTheme();
    void retranslateTexts();
    LineButton *button(int input) const;
    QPropertyAnimation *scrollAnimation() const { return m_scroll; }

signals:
    void updateEQMap();

public slots:
    void SLOT_Btn_Clicked();

private:
    void scrollIntoView(LineButton *button);

    Ui::Channel_InLineDlg *m_ui = nullptr;
    LineButton *m_buttons[36] = {};
    QPointer<QPropertyAnimation> m_scroll;
};
