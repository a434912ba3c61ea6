#pragma once
// The language service: one translator for the user-interface texts, whose
// source language is Chinese.

#include <QObject>
#include <QTranslator>

class SetLanguage : public QObject
{
    Q_OBJECT
public:
    static SetLanguage *instance();

    // 1 English, 2 Chinese (no translation), 3 Japanese.
    void setLanguage(int code);
    int language() const { return m_code; }

signals:
    void LanguageChaned();

private:
    SetLanguage();

    QTranslator *m_translator;
    int m_code = 0;
};
