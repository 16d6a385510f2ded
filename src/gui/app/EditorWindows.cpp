// Start-up wiring of the three windows.
#include "gui/app/EditorWindows.h"

namespace vornlet {

EditorWindows::EditorWindows()
    : form2(&form1),
      form3(&form1),
      live({form1, form1.PaintBox1, form1.StringGrid1, form1.ToolBar1,
            [this] { return form1.Compile(); }}) {
    // Only the main window's closing ends the program.
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    form3.setAttribute(Qt::WA_QuitOnClose, false);
    form2.hide();
    form3.hide();
    form1.AttachWindows(&form2, &form3);
    form1.SetCounterexamplePlayer(
        [this](const proof::Counterexample& counterexample) -> std::optional<DeviceImage> {
            if (!live.Play(counterexample.steps, counterexample.scans, counterexample.scanMs))
                return std::nullopt;
            return live.Simulation()->Image();
        });
}

}  // namespace vornlet
