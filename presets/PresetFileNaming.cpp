#include "presets/PresetFileNaming.h"

#include "device/DeviceText.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"

#include <QFileInfo>

QString presetNameFromFileName(const QString &filePath, bool wholeDevice)
{
    const QString extension = wholeDevice ? g_wholeDeviceExtension : g_singleSceneExtension;
    const QString fileName = QFileInfo(filePath).fileName();
    // A name shorter than the extension is kept whole; one just as long is emptied.
    const QString name = fileName.size() < extension.size() ? fileName
                                                             : fileName.left(fileName.size() - extension.size());
    return truncateGbk(name, kPresetNameTextBytes);
}

void storePresetNameFromFileName(const QString &filePath, bool wholeDevice)
{
    writeGbkField(reinterpret_cast<char *>(g_workImage.head), kPresetNameFieldBytes,
                  presetNameFromFileName(filePath, wholeDevice));
}
