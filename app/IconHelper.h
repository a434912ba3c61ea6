#pragma once
// Puts a single glyph of the icon font on a button or label. The font file is
// not among the compiled-in resources, so the family stays empty and the
// widget's default font draws the character.

#include <QFont>
#include <QObject>

class QLabel;
class QPushButton;

class IconHelper : public QObject
{
    Q_OBJECT
public:
    // Parent is the application object.
    IconHelper();

    QString family() const { return m_font.family(); }

    void setIcon(QPushButton *button, QChar character, int pointSize);
    void setIcon(QLabel *label, QChar character, int pointSize);

private:
    QFont m_font;
};
