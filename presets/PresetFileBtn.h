#pragma once
// The scene-file menu button of the top bar: load and save a single scene
// (also Ctrl+O, Ctrl+S) or the complete device. A load needs no device; while
// linked the loaded data is sent through the request flags. Saving the
// complete device reads the six device slots back first and writes the file
// when the worker reports that read finished. A file chosen while the
// loading veil covers a transfer is loaded or saved once that has ended.
//
// Neither the menu nor its loads consult the device data lock: loading a file
// while the lock is on is allowed, as it is on the device slot row.

#include "presets/PresetFileCodec.h"

#include <QPushButton>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QShortcut;

class PresetFileBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit PresetFileBtn(QWidget *parent = nullptr);

    void buildMenu();
    void retranslateMenu();
    void setDevicePresetActionsEnabled(bool enabled);
    // The naming rule after a load or save; does nothing unless linked.
    void afterSceneFileLoaded(const QString &path, bool wholeDevice);
    // The link stopped: a complete-device save waiting for its read-back is
    // abandoned.
    void dropPendingSave();

    QMenu *menu() const { return m_menu; }
    QString lastFolder() const { return m_lastFolder; }
    QString pendingPath() const { return m_pendingPath; }
    PresetFileCodec &codec() { return m_codec; }

signals:
    void updateControls(bool);
    void openCFP_Dlg();
    void updateEffName();
    void sig_ShowPG(int);

public slots:
    void popupmenu();
    void OnOpenSiglePreset();
    void OnSaveSiglePreset();
    void OnOpenAllPreset();
    void OnSaveAllPreset();
    void SaveAllPresetFile();
    void On_Open_ConfigPrint_Dlg();
    void OnLoadMCUPreset();
    void OnSaveMCUPreset();
    void OnDelMCUPreset();

private:
    void applyStartFolderRule();
    void storeLastFolder(const QString &file);
    void openSceneFile(bool wholeDevice);
    bool loadSceneFile(const QString &file, bool wholeDevice);
    void saveSingleScene(const QString &file);
    // Runs step now, or once the transfer the loading veil covers has ended.
    void runAfterTransfer(std::function<void()> step);
    void runWaitingStep();

    QString m_pendingPath;
    QString m_settingsKey;
    QString m_lastFolder;
    bool m_devicePresetEntries = false;
    QMenu *m_menu = nullptr;
    QAction *m_saveSingle = nullptr;
    QAction *m_saveAll = nullptr;
    QAction *m_loadSingle = nullptr;
    QAction *m_loadAll = nullptr;
    QAction *m_loadDevicePreset = nullptr;
    QAction *m_saveDevicePreset = nullptr;
    QAction *m_deleteDevicePreset = nullptr;
    QShortcut *m_saveShortcut = nullptr;
    QShortcut *m_openShortcut = nullptr;
    PresetFileCodec m_codec;
    // The chosen file's load or save, waiting for the end of a transfer.
    std::function<void()> m_afterTransfer;
};
