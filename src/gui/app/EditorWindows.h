// The program's three windows, created in start-up order and wired together: the main
// window first, then the command window and the statement-list window, both hidden.
#pragma once

#include "gui/app/MainWindow.h"
#include "gui/command/CommandWindow.h"
#include "gui/live/LiveMode.h"
#include "gui/transfer/StlWindow.h"

namespace vornlet {

class EditorWindows {
public:
    EditorWindows();

    // Declared in creation order; destroyed in the reverse one, the main window last.
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    // Run > Simulate and Stop on the main window; it goes before the windows do.
    LiveMode live;
};

}  // namespace vornlet
