#pragma once
// Choosing in a drop-down box as a user does. Neither way lets the event
// loop run, so a box's own short guards cannot run out in between.

#include "widgets/ComBoxBtn.h"
#include "widgets/PopupLineEdit.h"

#include <QAbstractItemView>
#include <QTest>

// A click opens the list; arrow keys walk to the item and Return takes it.
// False when the list did not open or close again.
inline bool chooseInList(ComBoxBtn *box, int index)
{
    QTest::mouseClick(box->display(), Qt::LeftButton, Qt::NoModifier, box->display()->rect().center());
    QAbstractItemView *list = box->view();
    if (!list->isVisible())
        return false;
    while (list->currentIndex().row() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex().row() > index)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    return !list->isVisible();
}

// An arrow key on the closed box steps to the next (Down) or previous item.
inline void stepWithKey(ComBoxBtn *box, Qt::Key key)
{
    QTest::keyClick(box->display(), key);
}
