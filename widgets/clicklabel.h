#pragma once

#include "focusmark.h"
#include "textlabel.h"

namespace mobrex {

// A label that reports a click of the left mouse button: pressed and
// released on the label, as a button would count it; when it takes the
// focus, Space and Return are a click too, and the focus shows
// (FocusMark). Repainted as cheaply as the window's other labels
// (TextLabel).
class ClickLabel : public TextLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(const QString &text = QString(), QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    FocusMark m_focusMark;
};

} // namespace mobrex
