// The controls that keep the pictures they painted (KeptScrollBar,
// TextLabel) look exactly like plain ones through every change, and put a
// kept picture back when they come back to a look.

#include "groupframe.h"
#include "keptscrollbar.h"
#include "samepixels.h"
#include "textlabel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace mobrex {
namespace {

// A frame as the editor's "Flags" frame is built: labels that touch by a
// pixel row, the last one filling its background, and a bar.
struct Form
{
    QWidget window;
    QGroupBox *frame = nullptr;
    QLabel *first = nullptr;
    QLabel *second = nullptr;
    QLabel *swatch = nullptr;
    QScrollBar *bar = nullptr;

    explicit Form(bool kept)
    {
        window.resize(200, 170);
        frame = kept ? new GroupFrame(QStringLiteral("Flags"), &window) : new QGroupBox(QStringLiteral("Flags"), &window);
        frame->setGeometry(8, 8, 137, 150);
        auto label = [&](const QString &text, QRect geometry) {
            QLabel *l = kept ? new TextLabel(text, frame) : new QLabel(text, frame);
            l->setGeometry(geometry);
            l->setAlignment(Qt::AlignCenter);
            return l;
        };
        first = label(QStringLiteral("X: 2 - Y: 1"), {8, 56, 121, 17});
        second = label(QStringLiteral("Deleting A Flag:"), {8, 72, 121, 17});
        swatch = label(QString(), {8, 88, 33, 17});
        swatch->setAutoFillBackground(true);
        bar = kept ? new KeptScrollBar(Qt::Horizontal, frame) : new QScrollBar(Qt::Horizontal, frame);
        bar->setGeometry(8, 120, 121, 17);
        bar->setRange(0, 63);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    int reused() const
    {
        return static_cast<const TextLabel *>(first)->picturesReused() + static_cast<const TextLabel *>(second)->picturesReused()
            + static_cast<const TextLabel *>(swatch)->picturesReused() + static_cast<const KeptScrollBar *>(bar)->picturesReused();
    }
};

void setColour(QWidget *w, QPalette::ColorRole role, QColor colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

TEST(KeptPicturesTest, LookLikePlainControlsAndComeBackToEarlierLooks)
{
    Form plain(false);
    Form kept(true);
    const struct
    {
        const char *what;
        std::function<void(Form &)> change;
        bool reuses; // a kept picture is put back
    } changes[] = {
        {"shown", [](Form &) {}, false},
        {"a text", [](Form &f) { f.first->setText(QStringLiteral("X: 3 - Y: 2")); }, false},
        {"the text before", [](Form &f) { f.first->setText(QStringLiteral("X: 2 - Y: 1")); }, true},
        {"a value", [](Form &f) { f.bar->setValue(40); }, false},
        {"the value before", [](Form &f) { f.bar->setValue(0); }, true},
        {"a colour", [](Form &f) { setColour(f.swatch, QPalette::Window, Qt::darkRed); }, false},
        {"the colour before", [](Form &f) { setColour(f.swatch, QPalette::Window, f.window.palette().color(QPalette::Window)); }, true},
        // The second label's top row is the first's bottom one: its picture
        // holds that row, and is kept by the first label's text too.
        {"both texts", [](Form &f) {
             f.first->setText(QStringLiteral("gjpqy"));
             f.second->setText(QStringLiteral("Ag"));
         }, false},
        {"the first text alone back", [](Form &f) { f.first->setText(QStringLiteral("X: 2 - Y: 1")); }, true},
        {"a text colour", [](Form &f) { setColour(f.first, QPalette::WindowText, Qt::blue); }, false},
        {"disabled", [](Form &f) { f.frame->setEnabled(false); }, false},
        {"enabled again", [](Form &f) { f.frame->setEnabled(true); }, true},
        // The labels hold the frame's pixels and are painted anew; the bar
        // fills its rectangle and its picture serves.
        {"the frame's title", [](Form &f) { f.frame->setTitle(QStringLiteral("Heights")); }, true},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        const int reused = kept.reused();
        c.change(plain);
        c.change(kept);
        expectSamePixels(plain.window, kept.window);
        EXPECT_EQ(kept.reused() > reused, c.reuses);
    }
}

// A part of a label that its text cannot reach is not painted: its
// neighbour's repaint grazes it by a row.
TEST(KeptPicturesTest, ARepaintOutsideTheTextPaintsNothing)
{
    Form plain(false);
    Form kept(true);
    for (Form *f : {&plain, &kept}) {
        f->second->update(QRect(0, 0, 121, 1));
        f->first->setText(QStringLiteral("X: 15 - Y: 15"));
    }
    expectSamePixels(plain.window, kept.window);
}

} // namespace
} // namespace mobrex
