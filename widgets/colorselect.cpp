#include "colorselect.h"

#include "clicklabel.h"
#include "colour.h"
#include "keptscrollbar.h"
#include "maplimits.h"
#include "services.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace mobrex {

namespace {

constexpr int kRowPitch = 16;
constexpr int kRowHeight = 17;

} // namespace

ColorSelect::ColorSelect(Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    ColorPct = new ClickLabel(QString(), this);
    ColorPct->setGeometry(0, 0, 33, kHeight);
    ColorPct->setAutoFillBackground(true);
    ColorPct->setFocusPolicy(Qt::TabFocus);
    ColorPct->setAccessibleName(QStringLiteral("Background colour"));
    connect(ColorPct, &ClickLabel::clicked, this, &ColorSelect::ColorDlg);

    static const char *const captions[3] = {QT_TR_NOOP("&Red:"), QT_TR_NOOP("&Green:"), QT_TR_NOOP("&Blue:")};
    static const char *const names[3] = {"Red", "Green", "Blue"};
    static const uint32_t captionColours[3] = {RGB(192, 0, 0), RGB(0, 192, 0), RGB(0, 0, 192)};
    for (int i = 0; i < 3; ++i) {
        lbl[i] = new ClickLabel(tr(captions[i]), this);
        lbl[i]->setGeometry(32, i * kRowPitch, 41, kRowHeight);
        lbl[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette palette = lbl[i]->palette();
        palette.setColor(QPalette::WindowText, ColorFromRgb(captionColours[i]));
        lbl[i]->setPalette(palette);

        Color[i] = new KeptScrollBar(Qt::Horizontal, this);
        Color[i]->setGeometry(kBarLeft, i * kRowPitch, kWidth - kBarLeft, kRowHeight);
        Color[i]->setRange(MapLimits::ColourComponent.minimum, MapLimits::ColourComponent.maximum);
        Color[i]->setSingleStep(1);
        Color[i]->setPageStep(16);
        Color[i]->setValue(0);
        Color[i]->setFocusPolicy(Qt::StrongFocus);
        Color[i]->setAccessibleName(QLatin1String(names[i]));
        // The buddy gives the caption's & its access key: it focuses the bar.
        lbl[i]->setBuddy(Color[i]);

        QScrollBar *bar = Color[i];
        connect(bar, &QScrollBar::valueChanged, this, &ColorSelect::barChanged);
        connect(lbl[i], &ClickLabel::clicked, this, [bar] { bar->setValue(bar->value() ^ MapLimits::ColourComponent.maximum); });
    }

    // Tab goes from the swatch up the bars, blue first.
    setTabOrder(ColorPct, Color[2]);
    setTabOrder(Color[2], Color[1]);
    setTabOrder(Color[1], Color[0]);

    watchParent();
    keepBarsForeground();

    setMinimumWidth(kWidth);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(kWidth, kHeight);
    showColour(RGB(0, 0, 0));
}

std::optional<int16_t> ColorSelect::getcolor(const int16_t &index) const
{
    if (index < 0 || index > 2)
        return std::nullopt;
    return int16_t(Color[index]->value());
}

void ColorSelect::setcolor(const int16_t &index, const int16_t &value)
{
    if (index < 0 || index > 2)
        return;
    Color[index]->setValue(value & MapLimits::ColourComponent.maximum);
}

QSize ColorSelect::sizeHint() const
{
    return QSize(kWidth, kHeight);
}

void ColorSelect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The size limits already hold any layout to this; a size forced past
    // them is put right here.
    if (height() != kHeight || width() < kWidth)
        resize(std::max(width(), kWidth), kHeight);
    for (int i = 0; i < 3; ++i)
        Color[i]->resize(width() - kBarLeft, kRowHeight);
}

bool ColorSelect::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        watchParent();
        keepBarsForeground();
    } else if (event->type() == QEvent::ApplicationPaletteChange) {
        keepBarsForeground();
    }
    return handled;
}

bool ColorSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::PaletteChange)
        keepBarsForeground();
    return QWidget::eventFilter(watched, event);
}

void ColorSelect::watchParent()
{
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parentWidget();
    if (m_watchedParent)
        m_watchedParent->installEventFilter(this);
}

// Our foreground is the colour being chosen, and a palette role a widget sets
// reaches all its children. The style draws the bars' arrows in that role,
// so a light colour would make them vanish. Each bar therefore holds the
// foreground that we would have had without our own: the parent's, or the
// application's for a selector that is a window (windows inherit nothing). A
// palette change of either comes here again, so the bars never keep an old
// one.
void ColorSelect::keepBarsForeground()
{
    const QPalette source = m_watchedParent && !isWindow() ? m_watchedParent->palette() : QApplication::palette(this);
    QPalette bars;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        bars.setBrush(group, QPalette::WindowText, source.brush(group, QPalette::WindowText));
    for (QScrollBar *bar : Color)
        bar->setPalette(bars);
}

void ColorSelect::barChanged()
{
    // Read every bar rather than trust the signal's value: a handler of
    // Change() may already have moved a bar again before this runs.
    showColour(RGB(Color[0]->value(), Color[1]->value(), Color[2]->value()));
    emit Change();
}

void ColorSelect::showColour(uint32_t colour)
{
    const QColor c = ColorFromRgb(colour);
    QPalette own = palette();
    own.setColor(QPalette::WindowText, c);
    setPalette(own);
    QPalette swatch = ColorPct->palette();
    swatch.setColor(QPalette::Window, c);
    ColorPct->setPalette(swatch);
}

void ColorSelect::ColorDlg()
{
    // The dialog runs an event loop of its own: whoever treats one pick as
    // one gesture hears of its start here and of its end below, not from
    // anything that loop runs.
    emit colourDialogOpened();
    const std::optional<QColor> picked = m_services.getColor(this);
    if (picked && picked->isValid()) {
        const uint32_t c = RgbFromColor(*picked);
        // One bar at a time: each one that moves reports its own change.
        // The colour as the dialog gives it: red in the low byte.
        constexpr int Mask = MapLimits::ColourComponent.maximum;
        Color[0]->setValue(int(c & Mask));
        Color[1]->setValue(int((c >> 8) & Mask));
        Color[2]->setValue(int((c >> 16) & Mask));
    }
    emit colourDialogClosed();
}

} // namespace mobrex
