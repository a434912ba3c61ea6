#pragma once
// The volume panel: main volume of the current source with main on/off, the
// subwoofer volume (the gain of every output typed as a subwoofer) with its
// on/off, and on the output page the delay unit selector. Writes unit 1's
// system block and the output records; the link sends the changes.

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;
class QTimer;

namespace Ui {
class MainGain_Dlg;
}

class MainGain_Dlg : public QWidget
{
    Q_OBJECT
public:
    explicit MainGain_Dlg(QWidget *parent = nullptr);
    ~MainGain_Dlg() override;

    // 0 on the output page (the default), 1 on the input and whole-unit pages.
    void setPageKind(int kind);
    int pageKind() const;
    void updateMainVolume();
    void updateSubVolume();
    void updateUnitCombo();
    void applyTheme();
    void retranslate();

    // The byte of unit 1's system block that holds the main volume of source
    // `code`, or -1 for a source without one (code 5, codes above 6).
    static int mainVolumeByte(int code);
    // Outputs typed 22..24 now, ascending (0..11, 0..23 with a second unit).
    static QList<int> currentSubOutputs();

    Ui::MainGain_Dlg *form() const { return m_ui; }
    const QList<int> &subOutputs() const { return m_subOutputs; }
    QLabel *noSubVeil() const { return m_noSubVeil; }
    bool unitGuard() const { return m_unitGuard; }
    QColor background() const { return m_background; }

public slots:
    void SLOT_UpdateGainToEdit(int value);
    void SLOT_UpdateGainToSlider(int value);
    void SLOT_UpdateSubGainToEdit(int value);
    void SLOT_UpdateSubGainToSlider(int value);
    void on_QButton_GainMute_clicked();
    void SLOT_GainRedu_clicked();
    void SLOT_GainAdd_clicked();
    void on_QCombox_DelayUint_currentIndexChanged(int index);
    void on_QButton_SubMute_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void storeMainVolume(int value);
    // Gives every current subwoofer the gain; false when there is none.
    bool storeSubGain(int code);
    void setUnitItems();
    void setSubTextColour();

    Ui::MainGain_Dlg *m_ui;
    QList<int> m_subOutputs;
    QLabel *m_noSubVeil = nullptr;
    bool m_unitGuard = false;
    QTimer *m_unitGuardTimer = nullptr;
    int m_kind = 0;
    QColor m_background = QColor("#141414");
};
