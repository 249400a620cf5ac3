#include "accessibilitywatch.h"

namespace mobrex {

bool AccessibilityWatch::active()
{
    // Qt's list of observers made first, so that it outlives the watch,
    // which takes itself off it when the program ends.
    static const bool listMade = (QAccessible::removeActivationObserver(nullptr), true);
    Q_UNUSED(listMade);
    static AccessibilityWatch watch;
    return watch.m_active;
}

AccessibilityWatch::AccessibilityWatch() : m_active(QAccessible::isActive())
{
    QAccessible::installActivationObserver(this);
}

AccessibilityWatch::~AccessibilityWatch()
{
    QAccessible::removeActivationObserver(this);
}

} // namespace mobrex
