/*
 * Turns a file path into a preset name and, when GBK can encode all of it, writes that name into
 * the head of the working image. A refused name comes back as its list of unsupported characters,
 * which unstorableFileNameNotice puts into words.
 */
#include "presets/PresetFileNaming.h"

#include "device/DeviceText.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"

#include <QCoreApplication>
#include <QFileInfo>

QString presetNameFromFileName(const QString &filePath, bool wholeDevice)
{
    const QString extension = wholeDevice ? g_wholeDeviceExtension : g_singleSceneExtension;
    const QString fileName = QFileInfo(filePath).fileName();
    // A name shorter than the extension is kept whole; one just as long is emptied.
    const QString name = fileName.size() < extension.size() ? fileName
                                                             : fileName.left(fileName.size() - extension.size());
    // With the five-character ".qxsh", "scene.qxsh" has 10 characters and keeps the first 5,
    // "scene".
    return truncateGbk(name, kPresetNameTextBytes);
}

QStringList storePresetNameFromFileName(const QString &filePath, bool wholeDevice)
{
    const QString name = presetNameFromFileName(filePath, wholeDevice);
    const QStringList lacking = charactersGbkLacks(name);
    // One unsupported character is enough to leave the old name in place.
    if (lacking.isEmpty())
        writeGbkField(reinterpret_cast<char *>(g_workImage.head), kPresetNameFieldBytes, name);
    return lacking;
}

QString unstorableFileNameNotice(const QStringList &characters)
{
    return QCoreApplication::translate("PresetFileBtn",
                                       "设备无法存储文件名中的字符：%1，设备上的场景名称未改为文件名。")
        .arg(characters.join(QLatin1Char(' ')));
}
