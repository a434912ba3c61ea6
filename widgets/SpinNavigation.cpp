#include "widgets/SpinNavigation.h"

#include "widgets/NumSpin.h"

#include <QApplication>
#include <QPointer>

NumSpin *focusedSpin(const QList<NumSpin *> &spins)
{
    for (NumSpin *spin : spins)
        if (spin && spin->hasFocus())
            return spin;
    return nullptr;
}

NumSpin *focusedSpin()
{
    // The focus sits on the box's line edit.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *spin = qobject_cast<NumSpin *>(w))
            return spin;
    return nullptr;
}

bool navigateSpins(const QList<NumSpin *> spins, int key, bool tabMoves)
{
    NumSpin *spin = focusedSpin(spins);
    if (!spin)
        return false;
    const int count = spins.size();
    const int at = spins.indexOf(spin);
    int step = 0;
    switch (key) {
    case Qt::Key_Tab:
        if (!tabMoves)
            return false;
        step = 1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        spin->commitText();
        spin->selectAll();
        return true;
    case Qt::Key_Up:
        spin->stepUpValue();
        return true;
    case Qt::Key_Down:
        spin->stepDownValue();
        return true;
    default:
        return false;
    }
    // The commit may make the page rebuild its list; the neighbour is taken first.
    QPointer<NumSpin> next = spins.value((at + step + count) % count);
    QPointer<NumSpin> committed = spin;
    spin->commitTypedText();
    if (next)
        next->setFocus(Qt::OtherFocusReason);
    selectFocusedText({next, committed});
    return true;
}

void selectFocusedText(const QList<QPointer<NumSpin>> &spins)
{
    // As after Return: the next keys replace the shown number, never extend it.
    for (const QPointer<NumSpin> &spin : spins) {
        if (spin && spin->hasFocus()) {
            spin->selectAll();
            return;
        }
    }
}
