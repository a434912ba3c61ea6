#include "app/ResourcePixmap.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The kit widgets keep Qt's own pixmap cache at 1 KB, so without this every
// button of every strip would decode the same images again.
QHash<QString, QPixmap> &decodedResources()
{
    static QHash<QString, QPixmap> *images = [] {
        auto *hash = new QHash<QString, QPixmap>;
        qAddPostRoutine([] { decodedResources().clear(); });
        return hash;
    }();
    return *images;
}

} // namespace

QPixmap loadPixmap(const QString &path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap(path);
    QHash<QString, QPixmap> &images = decodedResources();
    const auto found = images.constFind(path);
    if (found != images.constEnd())
        return *found;
    const QPixmap image(path);
    images.insert(path, image);
    return image;
}
