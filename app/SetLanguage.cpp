/*
 * Switches the application between languages by swapping two translators, one for the interface
 * and one for Qt itself. setLanguage loads the interface file, records the code, changes Qt's
 * texts and then tells the listeners. startWith is the entry for start-up and bypasses that path
 * for Chinese.
 */
#include "app/SetLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

SetLanguage *SetLanguage::instance()
{
    // The object is on the heap and only the pointer is static, so it is not destroyed with the
    // other statics at exit.
    static SetLanguage *self = new SetLanguage;
    return self;
}

SetLanguage::SetLanguage()
    : m_translator(new QTranslator)
    , m_qtTranslator(new QTranslator)
{
}

SetLanguage::~SetLanguage()
{
    delete m_translator;
    delete m_qtTranslator;
}

void SetLanguage::applyQtTranslation(int code)
{
    // Taken out before the choice, so a code without a file, such as 0, ends with no Qt translator
    // installed.
    QCoreApplication::removeTranslator(m_qtTranslator);
    QString file;
    if (code == 1)
        file = QStringLiteral("qtbase_en");
    else if (code == 2)
        file = QStringLiteral("qtbase_zh_CN");
    else if (code == 3)
        file = QStringLiteral("qtbase_ja");
    // Without Qt's file (package not installed) its texts stay English.
    if (!file.isEmpty() && m_qtTranslator->load(file, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator);
}

QLocale SetLanguage::localeFor(int code)
{
    QLocale::Language language = QLocale::AnyLanguage;
    QLocale::Country country = QLocale::AnyCountry;
    switch (code) {
    case 1:
        language = QLocale::English;
        country = QLocale::UnitedStates;
        break;
    case 2:
        language = QLocale::Chinese;
        country = QLocale::China;
        break;
    case 3:
        language = QLocale::Japanese;
        country = QLocale::Japan;
        break;
    default:
        return QLocale::system();
    }
    // The system locale keeps regional habits: code 1 on a British system gives British dates, on
    // a German system American ones.
    const QLocale system = QLocale::system();
    if (system.language() == language || (language == QLocale::English && system.language() == QLocale::C))
        return system;
    return QLocale(language, country);
}

void SetLanguage::startWith(int code)
{
    // For code 2, m_code stays 0 and no signal goes out, so a later setLanguage(2) still runs in
    // full.
    if (code != 2)
        setLanguage(code);
    else
        applyQtTranslation(2);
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
    applyQtTranslation(code);
    // Emitted last, so a slot already sees the new code and both translators in place.
    emit LanguageChaned();
}
