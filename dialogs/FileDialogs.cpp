#include "dialogs/FileDialogs.h"

#include "app/SetLanguage.h"
#include "dialogs/FileListLocaleProxy.h"
#include "dialogs/PopupClickRelay.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDebug>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

namespace {
FileDialogHook &hook()
{
    static FileDialogHook h;
    return h;
}

// Room for the whole date column and a click on Open that is never lost to
// the name completer; sizes and dates in the chosen language's locale, and
// the completer's list (a window of its own, outside the dialog's style
// sheet rules) named for the theme's. Qt's dialog builds its widgets only
// when it shows.
void prepare(QFileDialog &dialog)
{
    dialog.resize(int(900 * g_uiScale), int(560 * g_uiScale));
    const QLocale locale = SetLanguage::localeFor(g_languageCode);
    dialog.setLocale(locale);
    // Only Qt's own dialog has a list to give it to; a platform one speaks
    // the system's locale itself.
    if (dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        dialog.setProxyModel(new FileListLocaleProxy(locale, &dialog));
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
            QHeaderView *header = tree->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            if (QCompleter *completer = name->completer()) {
                completer->popup()->setObjectName(QStringLiteral("fileNameCompleter"));
                PopupClickRelay::install(completer->popup());
            }
    });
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
        prepare(dialog);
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
