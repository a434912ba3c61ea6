#include "app/SwichGuiForm.h"
#include "ui_SwichGuiForm.h"

#include "device/SettingsStore.h"

#include <QPainter>

SwichGuiForm::SwichGuiForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SwichGuiForm)
{
    m_ui->setupUi(this);
    m_shownOverTheme = g_themeIndex;
}

SwichGuiForm::~SwichGuiForm()
{
    delete m_ui;
}

void SwichGuiForm::retranslate()
{
    m_ui->retranslateUi(this);
}

void SwichGuiForm::showEvent(QShowEvent *event)
{
    m_shownOverTheme = g_themeIndex;
    QWidget::showEvent(event);
}

// In the colours of the theme it is shown over, as its text is: the style
// sheet of the new theme comes only as the notice goes.
void SwichGuiForm::paintEvent(QPaintEvent *)
{
    const bool dark = m_shownOverTheme == 0;
    QPainter painter(this);
    painter.setPen(QPen(QColor(dark ? "#daa41b" : "#ffbf00"), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QColor(dark ? "#f3f2f2" : "#000000"));
    painter.drawRect(1, 1, width() - 2, height() - 2);
}
