#pragma once
// The crossover panel of one side (high-pass or low-pass) of the current
// output: frequency spin and dial, type and slope boxes. It writes the
// crossover entry of g_currentOutputChannel in g_workImage, keeps the
// high-pass at or below the low-pass and spreads edits over the link group
// while the crossover kind is on.

#include <QWidget>

class ComBoxBtn;
class QTimer;

namespace Ui {
class HLP_Dlg;
}

class HLP_Dlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHighPassItem = 31;
    static constexpr int kLowPassItem = 32;

    explicit HLP_Dlg(QWidget *parent = nullptr);
    ~HLP_Dlg() override;

    void initControls();
    void setSide(bool highPass);
    bool isHighPass() const { return m_highPass; }
    void refresh();
    void refreshSuppressed();
    void refreshTypeBox();
    void retranslate();
    void applyTheme();
    bool isSuppressed() const { return m_suppressed; }

    Ui::HLP_Dlg *form() const { return ui; }

signals:
    void hlpChanged(int item);

public slots:
    void SLOT_HiFreq_SpinChanged(int hertz);
    void SLOT_LoFreq_SpinChanged(int hertz);
    void SLOT_HiDialFreq_Changed(int position);
    void SLOT_LoDialFreq_Changed(int position);
    void on_QComBox_HiType_currentIndexChanged(int index);
    void on_QComBox_LoType_currentIndexChanged(int index);
    void on_QComBox_HiOct_currentIndexChanged(int index);
    void on_QComBox_LoOct_currentIndexChanged(int index);

private:
    void suppressFor(int ms);
    void storeHighPass(int hertz);
    void storeLowPass(int hertz);
    void spreadHighPass();
    void spreadLowPass();
    void chooseCode(bool highPass, bool slope, int index);
    void showCode(ComBoxBtn *box, int code, int itemCount);
    void itemChanged(bool highPass);

    Ui::HLP_Dlg *ui;
    bool m_suppressed = false;
    bool m_highPass = false;
    int m_lastDifference = 0;
};
