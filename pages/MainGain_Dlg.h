#pragma once
// The volume panel: main volume of the current source, subwoofer volume and
// delay unit.

#include <QWidget>

class MainGain_Dlg : public QWidget
{
    Q_OBJECT
public:
    explicit MainGain_Dlg(QWidget *parent = nullptr);

    void setPageKind(int kind);
    int pageKind() const;
    void updateMainVolume();
    void updateSubVolume();
    void updateUnitCombo();
    void applyTheme();
    void retranslate();

private:
    int m_kind = 0;
};
