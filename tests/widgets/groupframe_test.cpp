#include "groupframe.h"
#include "samepixels.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mobrex {
namespace {

// A window as the editor builds its frames: a frame on the window, a second
// frame nested on the first one's edge, and labels in both.
struct Form
{
    QWidget window;
    QGroupBox *outer = nullptr;
    QGroupBox *inner = nullptr;
    QLabel *label = nullptr;
    QLabel *otherLabel = nullptr;
    QLabel *innerLabel = nullptr;

    explicit Form(const std::function<QGroupBox *(const QString &, QWidget *)> &make)
    {
        window.resize(220, 150);
        outer = make(QStringLiteral("Matrix Heights:"), &window);
        outer->setGeometry(8, 8, 137, 130);
        inner = make(QStringLiteral("Level:"), outer);
        inner->setGeometry(88, 0, 49, 41);
        label = new QLabel(QStringLiteral("Race Height: 0,5"), outer);
        label->setGeometry(8, 100, 121, 17);
        otherLabel = new QLabel(QStringLiteral("Max matrix height: 1"), outer);
        otherLabel->setGeometry(8, 60, 121, 17);
        innerLabel = new QLabel(QStringLiteral("0"), inner);
        innerLabel->setGeometry(16, 16, 17, 17);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// The frames' pictures equal plain group boxes' on screen and when the
// window is rendered, at the start and after every kind of change that
// alters what the style draws, and after a child alone repaints, which
// repaints only part of each frame.
TEST(GroupFrameTest, LooksLikeAPlainGroupBoxThroughEveryChange)
{
    Form plain([](const QString &title, QWidget *parent) { return new QGroupBox(title, parent); });
    Form cached([](const QString &title, QWidget *parent) { return new GroupFrame(title, parent); });
    auto *frame = static_cast<GroupFrame *>(cached.outer);
    EXPECT_EQ(frame->pictureGeneration(), 1);

    struct Change
    {
        const char *what;
        std::function<void(Form &)> change;
        bool redrawn = true; // the outer frame takes a new picture off the screen
    };
    const Change changes[] = {
        {"shown", [](Form &) {}, false},
        {"a child's text", [](Form &f) { f.label->setText(QStringLiteral("Race Height: 12,5")); }, false},
        {"the nested frame's child", [](Form &f) { f.innerLabel->setText(QStringLiteral("17")); }, false},
        {"title", [](Form &f) { f.outer->setTitle(QStringLiteral("Heights")); }},
        // A change of the window's activation repaints nothing where the
        // palette is the same either way, yet the style is told of it.
        {"inactive, then a child's text",
         [](Form &f) {
             QApplication::setActiveWindow(nullptr);
             f.label->setText(QStringLiteral("Race Height: 3"));
         }},
        {"another child's text", [](Form &f) { f.otherLabel->setText(QStringLiteral("Max: 2")); }, false},
        {"active again, then a child's text",
         [](Form &f) {
             QApplication::setActiveWindow(&f.window);
             f.label->setText(QStringLiteral("Race Height: 4"));
         }},
        {"disabled", [](Form &f) { f.outer->setEnabled(false); }},
        {"enabled again", [](Form &f) { f.outer->setEnabled(true); }},
        {"font",
         [](Form &f) {
             QFont font = f.window.font();
             font.setPixelSize(15);
             f.window.setFont(font);
         }},
        {"palette",
         [](Form &f) {
             QPalette palette = f.outer->palette();
             palette.setColor(QPalette::WindowText, Qt::darkRed);
             palette.setColor(QPalette::Window, QColor(200, 220, 240));
             f.outer->setPalette(palette);
         }},
        {"size", [](Form &f) { f.outer->resize(150, 120); }},
        {"checkable", [](Form &f) { f.inner->setCheckable(true); }, false},
        {"unchecked", [](Form &f) { f.inner->setChecked(false); }, false},
        {"flat", [](Form &f) { f.outer->setFlat(true); }},
        {"centred title", [](Form &f) { f.outer->setAlignment(Qt::AlignHCenter); }},
    };
    for (const auto &[what, change, redrawn] : changes) {
        SCOPED_TRACE(what);
        const int generation = frame->pictureGeneration();
        change(plain);
        change(cached);
        expectSamePixels(plain.window, cached.window);
        EXPECT_EQ(frame->pictureGeneration() > generation, redrawn);
    }
}

} // namespace
} // namespace mobrex
