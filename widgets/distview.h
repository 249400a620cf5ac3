#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace mobrex {

// The distance gauge: a 16 x 160 strip that shows the view distance and the
// car distance as markers on one vertical scale, measured up from the base
// line at y = 152. It takes no input.
class DistView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 160;

    explicit DistView(QWidget *parent = nullptr);

    // Dist[0] is the view distance, Dist[1] the car distance.
    float Dist[2] = {0.0f, 0.0f};
    // 0 background, 1 centre line, 2 marker inside, 3 marker rim.
    uint32_t DistColor[4];

    // Set the distance. Only the lowest bit of which counts; the reduced
    // index is written back into the caller's variable.
    void setdist(int16_t &which, double what);
    // Draws the gauge anew into its picture, at the screen's scale, from
    // the two distances as they are now.
    void Refresh();
    // Creates a Filled Circle: a marker 7 pixels across, rim DistColor[3],
    // inside DistColor[2], centred on the pixel nearest (x, y).
    void Fcircle(float x, float y);

    const QImage &picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_picture;
};

} // namespace mobrex
