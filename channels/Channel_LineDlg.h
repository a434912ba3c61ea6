#pragma once
// The curve-visibility row of the 24 outputs under the output response curve:
// a selected button makes the curve draw that output as well.

#include <QWidget>

class LineButton;

namespace Ui {
class Channel_LineDlg;
}

class Channel_LineDlg : public QWidget
{
    Q_OBJECT
public:
    explicit Channel_LineDlg(QWidget *parent = nullptr);
    ~Channel_LineDlg() override;

    void updateVisibleChannels();
    // Recolours the buttons after a theme change.
    void applyTheme();
    LineButton *button(int output) const;

signals:
    void updateEQMap();

public slots:
    void SLOT_Btn_Clicked();

private:
    Ui::Channel_LineDlg *m_ui = nullptr;
    LineButton *m_buttons[24] = {};
};
