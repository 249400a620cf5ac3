#include "screenpicture.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace mobrex {

ScreenPicture::ScreenPicture(const QWidget *widget, const QPaintDevice *device, QPoint offset)
{
    QBackingStore *store = widget->window()->backingStore();
    if (!device || !store || device != store->paintDevice() || device->devType() != QInternal::Image
        || widget->devicePixelRatioF() != 1.0)
        return;
    const auto *screen = static_cast<const QImage *>(device);
    // The redirection moves the widget's origin to -offset on the device.
    const QRect rect(-offset, widget->size());
    if (!screen->rect().contains(rect))
        return;
    m_screen = screen;
    m_rect = rect;
}

QImage ScreenPicture::blankPicture() const
{
    return QImage(m_rect.size(), m_screen->format());
}

void ScreenPicture::copyTo(QImage &picture, const QRegion &region) const
{
    QPainter copy(&picture);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : region)
        copy.drawImage(r.topLeft(), *m_screen, r.translated(m_rect.topLeft()));
}

bool ScreenPicture::putsBack(const QImage &picture) const
{
    if (!m_screen || picture.size() != m_rect.size() || picture.devicePixelRatio() != 1.0)
        return false;
    // An RGB32 picture is opaque, 0xffRRGGBB: the same bytes in any 32-bit
    // format with alpha.
    const QImage::Format screen = m_screen->format();
    return picture.format() == screen
        || (picture.format() == QImage::Format_RGB32
            && (screen == QImage::Format_ARGB32_Premultiplied || screen == QImage::Format_ARGB32));
}

void ScreenPicture::putBack(const QImage &picture, const QRegion &region) const
{
    // Row by row into the backing store, which this paint is drawing: a
    // painter would blend nothing here, and setting one up cost more than
    // the copy.
    auto *screen = const_cast<QImage *>(m_screen);
    const int bytesPerPixel = picture.depth() / 8;
    const QRect bounds = picture.rect();
    for (const QRect &part : region) {
        const QRect r = part & bounds;
        const qsizetype bytes = qsizetype(r.width()) * bytesPerPixel;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(screen->scanLine(m_rect.top() + y) + qsizetype(m_rect.left() + r.left()) * bytesPerPixel,
                        picture.constScanLine(y) + qsizetype(r.left()) * bytesPerPixel, size_t(bytes));
    }
}

} // namespace mobrex
