#pragma once

#include "textlabel.h"

#include <QString>

namespace mobrex {

// A one-line part of the status line: a text too long for its width ends
// in "…" where it is cut, never in the middle of a word without a sign, and
// the whole text is then a hover away (its tooltip) or a click away (shown
// at once as a tooltip, which is no dialog and takes no focus). A text of
// several lines shows on one. Repainted as cheaply as the window's other
// labels (TextLabel): the cell under the pointer, painted and cleared in
// turn, reads one of two texts. While a screen reader listens its
// accessible name is the whole text.
class ElidedLabel : public TextLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent);

    // The whole text; the label shows as much of it as fits.
    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    bool isElided() const { return m_elided; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fit();

    QString m_full;
    bool m_elided = false;
};

} // namespace mobrex
