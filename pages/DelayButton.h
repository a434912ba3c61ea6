#pragma once
// Reserve: a push button showing one output's delay with its unit in the
// current g_delayUnit, in fixed colours, reporting right clicks globally.
// The owner sets Qt::CustomContextMenu to receive them.

#include <QPushButton>

class DelayButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DelayButton(QWidget *parent = nullptr);

    void updateText();
    QString valueText() const { return m_valueText; }
    QString unitText() const { return m_unitText; }
    bool isHovered() const { return m_hovered; }

signals:
    void rightButtonClicked(QPoint globalPos);

public slots:
    void CustomRightButtonClicked(const QPoint &point);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_valueText = QStringLiteral("0.000");
    QString m_unitText = QStringLiteral("ms");
    int m_output = 0;
    int m_unitWidth = 13;
    bool m_hovered = false;
};
