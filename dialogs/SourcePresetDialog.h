#pragma once
// The source-linked preset dialog.

#include <QDialog>

class SourcePresetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SourcePresetDialog(QWidget *parent = nullptr);

};
