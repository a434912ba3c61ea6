#include "presets/PresetFileBtn.h"

PresetFileBtn::PresetFileBtn(QWidget *parent)
    : QPushButton(parent)
{
}

void PresetFileBtn::setDevicePresetActionsEnabled(bool enabled)
{
    m_devicePresetActionsEnabled = enabled;
}

bool PresetFileBtn::devicePresetActionsEnabled() const
{
    return m_devicePresetActionsEnabled;
}

void PresetFileBtn::retranslateMenu()
{
}

void PresetFileBtn::SaveAllPresetFile()
{
}
