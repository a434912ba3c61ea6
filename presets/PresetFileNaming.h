#pragma once
// The naming rule of the scene files: the preset name that a loaded or saved
// file gives the device. Shared by the file menu and the options panel.

#include <QString>
#include <QStringList>

// Longest preset name a user gives, in GBK bytes, and the zero-filled field
// it is written into at the start of a 16-byte name.
constexpr int kPresetNameTextBytes = 13;
constexpr int kPresetNameFieldBytes = 14;

// The file name without its folder, less as many trailing characters as the
// kind's extension has (".qxah" for the complete device, ".qxsh" otherwise)
// whatever the name really ends with (a name shorter than that is kept
// whole), cut to its first 13 GBK bytes.
QString presetNameFromFileName(const QString &filePath, bool wholeDevice);

// Writes presetNameFromFileName into the preset name of g_workImage as a
// 14-byte zero-filled GBK field. A name with characters GBK lacks is not
// written (the unit keeps the name it has); those characters are returned.
// The caller holds the link data guard.
QStringList storePresetNameFromFileName(const QString &filePath, bool wholeDevice);

// Tells the user which characters of a file's name the unit cannot store,
// and that its preset was not named after the file.
QString unstorableFileNameNotice(const QStringList &characters);
