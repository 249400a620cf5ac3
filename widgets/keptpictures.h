#pragma once

#include "screenpicture.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace mobrex {

// The last few pictures a widget painted on screen, each by the look it was
// painted from (Look: anything with ==), for widgets whose pixels on screen
// follow from that look alone and that come back to an earlier look often:
// a control set back by an undo, two maps opened in turn, a bar dragged to
// and fro. Only a paint of the whole widget is kept; a kept picture serves
// any part.
template <class Look>
class KeptPictures
{
public:
    static constexpr int Most = 4;

    // Puts back the picture kept for look, within region; false when none
    // is kept.
    bool paint(const ScreenPicture &screen, const Look &look, const QRegion &region)
    {
        for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept) {
            if (!(kept->look == look))
                continue;
            screen.putBack(kept->picture, region);
            std::rotate(m_kept.begin(), kept, kept + 1);
            ++m_reused;
            return true;
        }
        return false;
    }

    // Keeps what the widget's paint of region put on screen, when that was
    // the whole widget, as the picture of look; the one used longest ago
    // makes room.
    void keep(const QWidget *widget, const Look &look, const ScreenPicture &screen, const QRegion &region)
    {
        if (!(QRegion(widget->rect()) - region).isEmpty())
            return;
        if (int(m_kept.size()) == Most)
            m_kept.pop_back();
        Kept kept{look, screen.blankPicture()};
        screen.copyTo(kept.picture, widget->rect());
        m_kept.insert(m_kept.begin(), std::move(kept));
    }

    // How many paints a kept picture served (for tests).
    int reused() const { return m_reused; }

private:
    struct Kept
    {
        Look look;
        QImage picture;
    };
    std::vector<Kept> m_kept; // the last used first
    int m_reused = 0;
};

} // namespace mobrex
