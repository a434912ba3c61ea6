#pragma once
// The language service: one translator for the user-interface texts, whose
// source language is Chinese, and one for Qt's own texts (its file dialogs).
// Every window retranslates on LanguageChaned.

#include <QLocale>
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
    // Dates and sizes as a reader of the code's language writes them: the
    // system's own way where it speaks that language (the C locale's texts
    // count as English), else the language's usual one.
    static QLocale localeFor(int code);
    // Start-up's language: any code but Chinese is switched to; Chinese, the
    // source language, needs no switch, only Qt's own texts in Chinese.
    void startWith(int code);

signals:
    void LanguageChaned();

private:
    SetLanguage();
    ~SetLanguage() override;
    // Qt's own texts in the language of the code, from Qt's translations
    // folder.
    void applyQtTranslation(int code);

    QTranslator *m_translator; // no parent: it must outlive any window
    QTranslator *m_qtTranslator;
    int m_code = 0;
};
