/*
 * Edits one byte of system block 0 through a number box and a slider that mirror each other.
 * Whichever control changes writes the byte first and then sets the other one; the change handlers
 * return when the byte already holds the value, which ends the echo between the two. The add and
 * reduce buttons step the slider, while stepUp and stepDown work on the number box for callers
 * outside the dialog.
 */
#include "pages/DelayOFFDlg.h"
#include "ui_DelayOFFDlg.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "widgets/NumSpin.h"

#include <QMouseEvent>
#include <QPalette>

DelayOFFDlg *g_delayOffDialog = nullptr;

namespace {

// Returns a reference into the block, so an assignment to the call writes the parameter image
// directly.
quint8 &powerOffDelay()
{
    return g_systemBlocks[0][SystemByte::PowerOffDelay];
}

} // namespace

DelayOFFDlg::DelayOFFDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::DelayOFFDlg)
{
    m_ui->setupUi(this);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();
    // The platform title bar stands in for the hidden title and close button.
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    g_delayOffDialog = this;

    // A number box of the kit, so typed text reads as in every other box.
    NumSpin *spin = m_ui->QSP_DelayOff;
    QPalette palette = spin->palette();
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    spin->setPalette(palette);
    // The field lies open on the dialog, without the number boxes' frame.
    spin->setStyleSheet(QStringLiteral("NumSpin{background:transparent;border:none;}"));
    spin->setMode(SpinPlain);
    spin->setSuffix(tr("秒"));
    // The limits match the range of a quint8, so the casts in the handlers lose nothing. Limits
    // and value are both set before the connects below, so filling the box does not run
    // On_Spin_Changed.
    spin->setLimits(0, 255);
    spin->setValue(powerOffDelay());

    PixmapSlider *slider = m_ui->QSlider_DelayOFF;
    slider->setGroovePixmaps(g_themeDir + QStringLiteral("Delay_Uint/DelayOFF_SL_Normal"),
                             g_themeDir + QStringLiteral("Delay_Uint/DelayOFF_SL_Focus"));
    slider->setThumbPixmaps(g_themeDir + QStringLiteral("Delay_Uint/OFF_Thumb"),
                            g_themeDir + QStringLiteral("Delay_Uint/OFF_Thumb"));
    slider->setRange(0, 255);
    slider->setMargins(0, 0, 2, 0);
    slider->setValue(powerOffDelay(), false);

    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DelayOFFDlg::On_Spin_Changed);
    connect(m_ui->QBtn_DelayAdd, &CustomButton::mouseClicked, this, &DelayOFFDlg::SLOT_DelayAdd);
    connect(m_ui->QBtn_DelayRedu, &CustomButton::mouseClicked, this, &DelayOFFDlg::SLOT_DelayRedu);
    connect(slider, &PixmapSlider::valueChanged, this, &DelayOFFDlg::SLOT_SliderChanged);

    const float s = g_uiScale;
    // The search also finds nested children. A child's geometry is relative to its own parent, so
    // scaling each one once is enough; at scale 1.5 an x of 25 becomes 37, as int() cuts the
    // fraction.
    for (QWidget *child : findChildren<QWidget *>()) {
        const QRect r = child->geometry();
        child->resize(int(r.width() * s), int(r.height() * s));
        child->move(int(r.x() * s), int(r.y() * s));
    }
    // The fixed-size hint only works on Windows; the fixed size holds everywhere.
    setFixedSize(int(280 * s), int(159 * s));
}

DelayOFFDlg::~DelayOFFDlg()
{
    // The pointer is cleared only while it still names this dialog; a dialog created later has
    // already put itself there.
    if (g_delayOffDialog == this)
        g_delayOffDialog = nullptr;
    delete m_ui;
}

QSpinBox *DelayOFFDlg::spinBox() const
{
    return m_ui->QSP_DelayOff;
}

void DelayOFFDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void DelayOFFDlg::On_Spin_Changed(int seconds)
{
    if (seconds == powerOffDelay())
        return;
    powerOffDelay() = quint8(seconds);
    m_ui->QSlider_DelayOFF->setValue(seconds, false);
}

void DelayOFFDlg::SLOT_SliderChanged(int seconds)
{
    if (seconds == powerOffDelay())
        return;
    // The byte is written before the box is set: the box's valueChanged then finds an equal byte
    // in On_Spin_Changed and stops there.
    powerOffDelay() = quint8(seconds);
    m_ui->QSP_DelayOff->setValue(seconds);
}

void DelayOFFDlg::SLOT_DelayAdd()
{
    m_ui->QSlider_DelayOFF->stepUp();
}

void DelayOFFDlg::SLOT_DelayRedu()
{
    m_ui->QSlider_DelayOFF->stepDown();
}

void DelayOFFDlg::stepUp()
{
    QSpinBox *spin = m_ui->QSP_DelayOff;
    if (spin->value() > 254)
        return;
    // The step counts from the stored byte, not from the number shown. If the byte is 40 and the
    // box already shows 41, setValue(41) emits nothing, so the line below has to store the value
    // itself.
    spin->setValue(powerOffDelay() + 1);
    powerOffDelay() = quint8(spin->value());
}

void DelayOFFDlg::stepDown()
{
    QSpinBox *spin = m_ui->QSP_DelayOff;
    if (spin->value() <= 0)
        return;
    spin->setValue(powerOffDelay() - 1);
    powerOffDelay() = quint8(spin->value());
}

void DelayOFFDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->y() < 25 * g_uiScale) {
        m_dragging = true;
        // Keeps the grabbed point under the pointer: a press at 510,210 on a dialog at 500,200
        // gives the offset 10,10, and a move to 600,300 puts the dialog at 590,290.
        m_dragOffset = event->globalPos() - pos();
    }
    QDialog::mousePressEvent(event);
}

void DelayOFFDlg::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void DelayOFFDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() != Qt::NoButton)
        move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}
