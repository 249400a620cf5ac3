#pragma once

#include <QElapsedTimer>
#include <QTextStream>

namespace mobrex {

// The progress line of a long check: "checked 120 of 10000 files", drawn
// in place on a terminal at most a few times a second, the first time once
// the check has taken a moment. It is taken away before each
// line of the report that goes to the same terminal, and at the end.
class CheckProgress
{
public:
    static constexpr int MinimumFiles = 100; // fewer go by too fast to need one
    static constexpr int RedrawMs = 100;

    CheckProgress(QTextStream &err, bool enabled, int total);
    ~CheckProgress();

    // After each file.
    void advance(int done);
    // Takes the line away, if it is shown.
    void clear();

private:
    QTextStream &m_err;
    bool m_enabled;
    bool m_shown = false;
    int m_total;
    QElapsedTimer m_sinceDrawn;
};

} // namespace mobrex
