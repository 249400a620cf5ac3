#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QScrollBar;

namespace mobrex {

class ClickLabel;
class Services;

// The colour selector: one colour as red, green and blue scroll bars of
// 0..255 beside a swatch. The bars are the only place the colour is kept.
// A click on a component's label inverts that component; a click on the
// swatch picks the colour in the colour dialog.
class ColorSelect : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 49;
    static constexpr int kBarLeft = 80;

    explicit ColorSelect(Services &services, QWidget *parent = nullptr);

    // Get the Color. 0-255, index: 0=Red, 1=Green, 2=Blue. Nothing for any
    // other index.
    std::optional<int16_t> getcolor(const int16_t &index) const;
    // Sets component index (0..2) to the low eight bits of value; any other
    // index is ignored.
    void setcolor(const int16_t &index, const int16_t &value);

    QSize sizeHint() const override;

    ClickLabel *ColorPct; // the swatch
    ClickLabel *lbl[3];
    QScrollBar *Color[3];

signals:
    // When the color changes: once for every change of a bar, whatever made
    // it, after the swatch shows the new colour.
    void Change();
    // Around one colour dialog, from before it opens to after the picked
    // colour's Change events (or its cancelling).
    void colourDialogOpened();
    void colourDialogClosed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void barChanged();
    void showColour(uint32_t colour);
    void ColorDlg();
    void watchParent();
    void keepBarsForeground();

    Services &m_services;
    // The widget whose foreground the bars take instead of ours.
    QPointer<QWidget> m_watchedParent;
};

} // namespace mobrex
