#pragma once
// The start-up picture with the "starting" text. It ignores the mouse so a
// click cannot close it before the main window is up.

#include <QSplashScreen>

class QLabel;

class SplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    SplashScreen();

    QLabel *textLabel() const { return m_label; }

    // Style of the text label at the given scale.
    static QString labelStyle(float scale);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QLabel *m_label;
};
