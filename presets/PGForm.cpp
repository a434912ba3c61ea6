#include "presets/PGForm.h"

PGForm::PGForm(QWidget *parent)
    : QWidget(parent)
{
}

void PGForm::refreshSlotButtons()
{
}

void PGForm::retranslate()
{
    refreshSlotButtons();
}
