/*
 * Sets a widget's font and its one-character text from a shared m_font. Needs the application
 * object to exist first, as it becomes the parent.
 */
#include "app/IconHelper.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

IconHelper::IconHelper()
    : QObject(QCoreApplication::instance())
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/Theme/fontawesome-webfont.ttf"));
    // A failed load gives id -1 and no families, hence the check before first().
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    m_font.setFamily(families.isEmpty() ? QString() : families.first());
}

void IconHelper::setIcon(QPushButton *button, QChar character, int pointSize)
{
    // Widgets keep their own copy of the font, so a new size leaves earlier ones unchanged.
    m_font.setPointSize(pointSize);
    button->setFont(m_font);
    button->setText(character);
}

void IconHelper::setIcon(QLabel *label, QChar character, int pointSize)
{
    m_font.setPointSize(pointSize);
    label->setFont(m_font);
    label->setText(character);
}
