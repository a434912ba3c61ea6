#pragma once
// Images of the compiled-in themes, decoded once per run.

#include <QPixmap>
#include <QString>

// The image at path, unscaled. A compiled-in image (":/") is decoded on its
// first use and shared from then on; any other path is read on every call.
QPixmap loadPixmap(const QString &path);
