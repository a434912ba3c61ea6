#include "dialogs/SourcePresetDialog.h"

SourcePresetDialog::SourcePresetDialog(QWidget *parent)
    : QDialog(parent)
{
}
