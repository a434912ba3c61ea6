#pragma once
// The scene-file menu button of the top bar.

#include <QPushButton>

class PresetFileBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit PresetFileBtn(QWidget *parent = nullptr);

    void setDevicePresetActionsEnabled(bool enabled);
    bool devicePresetActionsEnabled() const;
    void retranslateMenu();

public slots:
    void SaveAllPresetFile();

private:
    bool m_devicePresetActionsEnabled = false;
};
