#pragma once
// File dialogs go through one replaceable hook, like showMsgBox: the program
// installs the QFileDialog one at start-up, tests install a recorder that
// answers with a path, so nothing ever blocks on a modal window.

#include <QString>

#include <functional>

class QWidget;

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QWidget *parent = nullptr;
    QString caption;
    QString folder;        // start folder, or a start file path
    QString filter;        // "files(*.bin);;All files (*.*)"
    QString defaultSuffix; // Save: added when the typed name has none ("qxsh")
};

// Answers the chosen path, or an empty text when the user cancelled.
using FileDialogHook = std::function<QString(const FileDialogRequest &request)>;

// Installs the hook; an empty hook removes it.
void setFileDialogHook(FileDialogHook hook);
// The real dialogs (QFileDialog), installed by main.
void installQFileDialogHook();

// Without a hook both log and answer empty (a cancel).
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter);
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter, const QString &defaultSuffix = QString());
