/*
 * Answers only the display text of the size and date columns, formatted with m_locale; other roles
 * and columns go to the base class, so the values behind the text stay the model's own.
 */
#include "dialogs/FileListLocaleProxy.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace {
// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;
} // namespace

FileListLocaleProxy::FileListLocaleProxy(const QLocale &locale, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_locale(locale)
{
}

QVariant FileListLocaleProxy::data(const QModelIndex &index, int role) const
{
    // Null when the source is not a QFileSystemModel; the base class then answers everything.
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // The file model accepts only its own indexes, so the proxy's index has to be mapped before
    // asking for size or date.
    const QModelIndex source = mapToSource(index);
    // Folders show no size; their date is written like a file's.
    if (index.column() == kSizeColumn && !files->isDir(source))
        return m_locale.formattedDataSize(files->size(source));
    if (index.column() == kDateColumn)
        return m_locale.toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}
