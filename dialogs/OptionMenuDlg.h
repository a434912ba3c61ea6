#pragma once
// Reserve: the pop-up options panel with its own scene-file commands, the
// language, advanced settings, parameter reset, firmware update, help, about
// and factory reset. Nothing in the program creates it; it works when shown.

#include "presets/PresetFileCodec.h"

#include <QList>
#include <QString>
#include <QWidget>

class NumLabel;
class ResetDialog;
class UpgradeDlg;

namespace Ui {
class OptionMenuDlg;
}

class OptionMenuDlg : public QWidget
{
    Q_OBJECT
public:
    explicit OptionMenuDlg(QWidget *parent = nullptr);
    ~OptionMenuDlg() override;

    void retranslate();
    // After a load or save while linked: the file's name becomes the preset name.
    void afterFileOperation(const QString &path, bool wholeDevice);
    void updateLinkEntries();

    QString lastFolder() const { return m_lastFolder; }
    ResetDialog *resetDialog() const { return m_resetDialog; }
    const QList<NumLabel *> &entries() const { return m_entries; }

signals:
    void closeDlg();
    void updateEffName();
    void updateControls();
    void openProcess();
    void sig_advDlg();

public slots:
    void SaveAllPresetFile();
    void SLOT_Language_Changed();
    void SLOT_Upgrade_Clicked();
    void SLOT_Help_Clicked();
    void SLOT_About_Clicked();
    void SLOT_DefaultSource_Clicked();
    void SLOT_ResetFactory_Clicked();
    void SLOT_Mixer_Clicked();
    void SLOT_ReadPGPC_Clicked();
    void SLOT_SavePGPC_Clicked();
    void SLOT_ReadAllPGPC_Clicked();
    void SLOT_SaveAllPGPC_Clicked();
    void SLOT_ESC_Clicked();
    void SLOT_Show_UpgradeProcess();
    void SLOT_CheckUpdate_Clicked();
    void SLOT_AdvDlg_Clicked();
    void Hide_LanguageDlg();
    void Slot_ResetMacData_Clicked();
    void Slot_Reset_MacData(const QByteArray &ids);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString startFolder() const;
    void rememberFolder(const QString &file);

    Ui::OptionMenuDlg *m_ui;
    UpgradeDlg *m_upgradeDialog = nullptr;
    ResetDialog *m_resetDialog = nullptr;
    PresetFileCodec m_codec;
    QString m_pendingAllPath;
    QString m_settingsKey;
    QString m_lastFolder;
    QList<NumLabel *> m_entries;
};
