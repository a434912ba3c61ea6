#include "app/SetLanguage.h"

#include <QCoreApplication>

SetLanguage *SetLanguage::instance()
{
    static SetLanguage *self = new SetLanguage;
    return self;
}

SetLanguage::SetLanguage()
    : m_translator(new QTranslator)
{
}

void SetLanguage::setLanguage(int code)
{
    if (code == m_code)
        return;
    QCoreApplication::removeTranslator(m_translator);
    if (code == 1) {
        if (!m_translator->load(QStringLiteral(":/Language/QT_English.qm")))
            return;
        QCoreApplication::installTranslator(m_translator);
    }
    m_code = code;
    emit LanguageChaned();
}
