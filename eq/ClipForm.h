#pragma once
// Clip indicator of one output: channel caption, "Clip" caption and a lamp
// that stays lit for three seconds after the last reported clip.

#include <QWidget>

class QLabel;
class QTimer;

namespace Ui {
class ClipForm;
}

class ClipForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHoldMs = 3000;

    explicit ClipForm(QWidget *parent = nullptr);
    ~ClipForm() override;

    void setChannel(int n);
    // 0 changes nothing; a known level lights its image; any other positive
    // level only restarts the hold.
    void showClipLevel(int level);
    void setCompact(bool hideCaption);
    void retranslate();
    void applyTheme();

    QLabel *lamp() const;
    QTimer *holdTimer() const { return m_holdTimer; }

private:
    void showLamp(int index);

    Ui::ClipForm *ui = nullptr;
    QTimer *m_holdTimer = nullptr;
};
