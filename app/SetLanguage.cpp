#include "app/SetLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

SetLanguage *SetLanguage::instance()
{
    static SetLanguage *self = new SetLanguage;
    return self;
}

SetLanguage::SetLanguage()
    : m_translator(new QTranslator)
{
}

SetLanguage::~SetLanguage()
{
    delete m_translator;
}

void SetLanguage::setLanguage(int code)
{
    if (code == m_code)
        return;
    QCoreApplication::removeTranslator(m_translator);
    if (code == 1 || code == 3) {
        const QString file = code == 1 ? QStringLiteral(":/Language/QT_English.qm")
                                       : QStringLiteral(":/Language/QT_Japanese");
        // A file that does not load leaves the language as it was, silently.
        if (!m_translator->load(file))
            return;
        QCoreApplication::installTranslator(m_translator);
    }
    m_code = code;
    emit LanguageChaned();
}
