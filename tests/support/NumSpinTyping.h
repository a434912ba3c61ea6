#pragma once
// Typing into a number box as a user does.

#include "device/LinkDataLock.h"
#include "widgets/NumSpin.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

// Clicks in, selects all and types the keys; the box keeps the focus.
inline void typeKeys(NumSpin *spin, const QString &text)
{
    spin->setFocus(Qt::MouseFocusReason);
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Clicks in, selects all, types the keys and leaves the box (which commits).
inline void typeInto(NumSpin *spin, const QString &text)
{
    typeKeys(spin, text);
    spin->clearFocus();
}

// Puts the shown text of a value into the box and commits it.
inline void typeInto(NumSpin *spin, int value)
{
    spin->findChild<QLineEdit *>()->setText(spin->textFromValue(value));
    LinkDataGuard guard;   // the commit edits the image, as a key's event would
    spin->commitText();
}
