#pragma once
// The row of the six device preset slot buttons in the top bar. It shows
// which group is current and, on a click, asks whether to recall, save or
// delete that group; the worker serves the request flags it raises.

#include "presets/PresetSlotButtons.h"

#include <QWidget>

namespace Ui {
class PGForm;
}

class PGForm : public QWidget, public PresetSlotButtons
{
    Q_OBJECT
public:
    explicit PGForm(QWidget *parent = nullptr);
    ~PGForm() override;

    void buildButtons();
    void retranslate();
    // Reloads the slot images and caption colours after a theme change.
    void applyTheme();

public slots:
    void OnClickPresetBtn();

protected:
    QString slotText(Text text) const override;
    bool captionsFollowLink() const override { return true; }

private:
    Ui::PGForm *m_ui;
};
