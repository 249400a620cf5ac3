#pragma once

#include <QAccessible>

namespace mobrex {

// Whether an assistive tool listens, so that the editor builds its
// announcements (a grid cell focused, a new notice) only then. Kept by an
// activation observer: Qt's bridge turns accessibility on when a screen
// reader asks, and QAccessible::setActive does the same (the tests' way
// where the platform has no bridge of its own). Asking costs a load.
class AccessibilityWatch : public QAccessible::ActivationObserver
{
public:
    static bool active();

    ~AccessibilityWatch() override;

private:
    AccessibilityWatch();
    void accessibilityActiveChanged(bool active) override { m_active = active; }

    bool m_active;
};

} // namespace mobrex
