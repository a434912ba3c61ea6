#pragma once
// Test stand-in for the message box: records every call and answers as the
// test scripts it. Installed for its lifetime, removed again on destruction.
//
//   MsgBoxRecorder box;
//   box.answer(true);          // the next box is confirmed
//   box.answerChoice(3);       // the one after that picks choice 3
//   ... code under test ...
//   QCOMPARE(box.calls.size(), 2);

#include "device/MessageHelper.h"

#include <QList>
#include <QString>

class MsgBoxRecorder {
public:
    struct Call {
        QString text;
        int kind;
        int mode;
        int ms;
        QRect area; // the area it was to be centred on, or a null rectangle
    };

    QList<Call> calls;
    // Used once the scripted answers run out: a cancel / close.
    MsgBoxOutcome fallback{false, 0};
    // When set, every box is recorded and then handed to it (the real box,
    // say) instead of taking a scripted answer.
    MsgBoxHook showWith;

    MsgBoxRecorder() { install(); }
    // Takes the hook back after a test lent it to the real box.
    void install()
    {
        setMsgBoxHook([this](const QString &text, int kind, int mode, int ms) {
            calls.append({text, kind, mode, ms, msgBoxArea()});
            if (showWith)
                return showWith(text, kind, mode, ms);
            return m_answers.isEmpty() ? fallback : m_answers.takeFirst();
        });
    }
    ~MsgBoxRecorder() { setMsgBoxHook(nullptr); }
    MsgBoxRecorder(const MsgBoxRecorder &) = delete;
    MsgBoxRecorder &operator=(const MsgBoxRecorder &) = delete;

    void answer(bool accepted, int choice = 0) { m_answers.append({accepted, choice}); }
    void answerChoice(int choice) { m_answers.append({false, choice}); }

    const Call &last() const { return calls.last(); }
    // How many boxes showed exactly this text.
    int count(const QString &text) const
    {
        int n = 0;
        for (const Call &call : calls)
            n += call.text == text ? 1 : 0;
        return n;
    }
    int pendingAnswers() const { return m_answers.size(); }

private:
    QList<MsgBoxOutcome> m_answers;
};
