#include "checkprogress.h"

namespace mobrex {

CheckProgress::CheckProgress(QTextStream &err, bool enabled, int total)
    : m_err(err)
    , m_enabled(enabled && total >= MinimumFiles)
    , m_total(total)
{
    m_sinceDrawn.start();
}

CheckProgress::~CheckProgress()
{
    clear();
}

void CheckProgress::advance(int done)
{
    if (!m_enabled || m_sinceDrawn.elapsed() < RedrawMs)
        return;
    // Carriage return and erase to the end of the line: the line is redrawn
    // where it stands.
    m_err << "\r\x1b[Kchecked " << done << " of " << m_total << " files";
    m_err.flush();
    m_shown = true;
    m_sinceDrawn.restart();
}

void CheckProgress::clear()
{
    if (!m_shown)
        return;
    m_err << "\r\x1b[K";
    m_err.flush();
    m_shown = false;
}

} // namespace mobrex
