#pragma once
// The language service: one translator for the user-interface texts, whose
// source language is Chinese. Every window retranslates on LanguageChaned.

#include <QObject>

class QTranslator;

class SetLanguage : public QObject
{
    Q_OBJECT
public:
    static SetLanguage *instance();

    // 1 English, 2 Chinese (no translation), 3 Japanese, others: none.
    void setLanguage(int code);
    int language() const { return m_code; }

signals:
    void LanguageChaned();

private:
    SetLanguage();
    ~SetLanguage() override;

    QTranslator *m_translator; // no parent: it must outlive any window
    int m_code = 0;
};
