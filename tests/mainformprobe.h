#pragma once

// The tests' and benchmarks' one way into the main window: its controls by
// name, its document, its timer and its handlers, which the window keeps to
// itself.

#include "mainform.h"
#include "maintoolbar.h"

#include <QAction>
#include <QToolBar>

namespace mobrex {

class MainFormProbe
{
public:
    static MainFormLayout &ui(MainForm &form) { return form.m_ui; }
    static MainToolbar &toolbar(MainForm &form) { return form.m_toolbar; }
    static MapDocument &document(MainForm &form) { return form.m_document; }
    static OneShotTimer &timer(MainForm &form) { return form.Timer1; }
    static CommonDialog &fileDialog(MainForm &form) { return form.m_commands.CDlg; }
    // The toolbar's button that the key names ("new", ..., "undo", "redo")
    // pressed; a key of no button goes to the buttons' handler as it is.
    static void click(MainForm &form, const QString &key)
    {
        for (QAction *action : form.m_toolbar.TB->actions()) {
            if (!key.isEmpty() && action->data().toString() == key) {
                action->trigger();
                return;
            }
        }
        form.TB_ButtonClick(key);
    }
    static void resetMap(MainForm &form) { form.ResetMap(); }
    static std::array<QLineEdit *, 4> tileBoxes(MainForm &form) { return form.tileBoxes(); }
    static QString startupWarning(MainForm &form) { return form.m_startupWarning; }
};

// The same as free functions, so that a test reads ui(form).AngleSB.
inline MainFormLayout &ui(const MainForm &form) { return MainFormProbe::ui(const_cast<MainForm &>(form)); }
inline MainToolbar &toolbar(MainForm &form) { return MainFormProbe::toolbar(form); }
inline MapDocument &document(MainForm &form) { return MainFormProbe::document(form); }
inline OneShotTimer &timer(MainForm &form) { return MainFormProbe::timer(form); }
inline CommonDialog &fileDialog(MainForm &form) { return MainFormProbe::fileDialog(form); }
inline void click(MainForm &form, const QString &key) { MainFormProbe::click(form, key); }
inline void resetMap(MainForm &form) { MainFormProbe::resetMap(form); }
inline std::array<QLineEdit *, 4> tileBoxes(MainForm &form) { return MainFormProbe::tileBoxes(form); }
inline QString startupWarning(MainForm &form) { return MainFormProbe::startupWarning(form); }

} // namespace mobrex
