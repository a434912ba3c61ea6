#pragma once
// Test stand-in for the file dialogs: records every request and answers with
// the scripted paths (empty = cancelled). Installed for its lifetime.
//
//   FileDialogRecorder files;
//   files.answer("/tmp/x/a.qxsh");
//   ... code under test ...
//   QCOMPARE(files.requests.last().defaultSuffix, QString("qxsh"));

#include "device/LinkDataLock.h"
#include "dialogs/FileDialogs.h"

#include <QList>
#include <QString>

#include <functional>

class FileDialogRecorder {
public:
    QList<FileDialogRequest> requests;
    // Runs inside the dialog before it answers (the user's world moves on
    // while a dialog is open).
    std::function<void()> whileOpen;

    FileDialogRecorder()
    {
        setFileDialogHook([this](const FileDialogRequest &r) {
            requests.append(r);
            if (whileOpen) {
                // A real dialog sleeps in its own loop meanwhile, without
                // the link data lock.
                LinkDataUnlocker open;
                whileOpen();
            }
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
    }
    ~FileDialogRecorder() { setFileDialogHook(nullptr); }
    FileDialogRecorder(const FileDialogRecorder &) = delete;
    FileDialogRecorder &operator=(const FileDialogRecorder &) = delete;

    void answer(const QString &path) { m_answers.append(path); }
    int pendingAnswers() const { return m_answers.size(); }

private:
    QList<QString> m_answers;
};
