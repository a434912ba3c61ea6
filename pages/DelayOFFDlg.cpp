#include "pages/DelayOFFDlg.h"

#include "device/ParameterImage.h"
#include <QSpinBox>

DelayOFFDlg *g_delayOffDialog = nullptr;

DelayOFFDlg::DelayOFFDlg(QWidget *parent)
    : QDialog(parent)
{
    m_spin = new QSpinBox(this);
    m_spin->setRange(0, 255);
    m_spin->setValue(g_systemBlocks[0][SystemByte::PowerOffDelay]);
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int seconds) { g_systemBlocks[0][SystemByte::PowerOffDelay] = quint8(seconds); });
    g_delayOffDialog = this;
}

DelayOFFDlg::~DelayOFFDlg()
{
    if (g_delayOffDialog == this)
        g_delayOffDialog = nullptr;
}

void DelayOFFDlg::stepUp()
{
    if (m_spin->value() > 254)
        return;
    m_spin->setValue(m_spin->value() + 1);
}

void DelayOFFDlg::stepDown()
{
    if (m_spin->value() == 0)
        return;
    m_spin->setValue(m_spin->value() - 1);
}

QSpinBox *DelayOFFDlg::spinBox() const
{
    return m_spin;
}
