#pragma once
// Reserve: the delay-group chooser. Each button is a grouping mode (its place
// in the form: front, rear, all, none, subwoofer); a click stores the mode in
// g_delayGroupMode and regroups every output by its speaker position.

#include <QList>
#include <QWidget>

class myPushButton;

namespace Ui {
class SetDelayLinkForm;
}

class SetDelayLinkForm : public QWidget
{
    Q_OBJECT
public:
    explicit SetDelayLinkForm(QWidget *parent = nullptr);
    ~SetDelayLinkForm() override;

    void refresh();
    void retranslate();
    // Buttons by mode 0..4.
    const QList<myPushButton *> &buttons() const { return m_buttons; }

public slots:
    void SLOT_SetDelayLink();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setCaptionFont();

    Ui::SetDelayLinkForm *m_ui;
    QList<myPushButton *> m_buttons;
};
