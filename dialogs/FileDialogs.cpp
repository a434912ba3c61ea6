#include "dialogs/FileDialogs.h"

#include <QDebug>
#include <QFileDialog>

namespace {
FileDialogHook &hook()
{
    static FileDialogHook h;
    return h;
}

QString ask(const FileDialogRequest &request)
{
    if (!hook()) {
        qWarning() << "file dialog without a hook:" << request.caption;
        return QString();
    }
    return hook()(request);
}
} // namespace

void setFileDialogHook(FileDialogHook h)
{
    hook() = std::move(h);
}

void installQFileDialogHook()
{
    setFileDialogHook([](const FileDialogRequest &r) {
        QFileDialog dialog(r.parent, r.caption, r.folder, r.filter);
        if (r.kind == FileDialogKind::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            // Qt's own dialog adds no suffix by itself, unlike the platform one.
            dialog.setDefaultSuffix(r.defaultSuffix);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    });
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter)
{
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.parent = parent;
    r.caption = caption;
    r.folder = folder;
    r.filter = filter;
    return ask(r);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter, const QString &defaultSuffix)
{
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.parent = parent;
    r.caption = caption;
    r.folder = folder;
    r.filter = filter;
    r.defaultSuffix = defaultSuffix;
    return ask(r);
}
