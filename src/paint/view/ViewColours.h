// The named colours of the editor's windows.
#pragma once

#include <QColor>

namespace vornlet {

inline constexpr QColor clBlue{0, 0, 255};
inline constexpr QColor clRed{255, 0, 0};
inline constexpr QColor clGreen{0, 128, 0};
inline constexpr QColor clPurple{128, 0, 128};
inline constexpr QColor clGray{128, 128, 128};
// The system button face behind the ladder view and on the command window.
inline constexpr QColor clBtnFace{240, 240, 240};
// Behind the cells that carry power in live mode.
inline constexpr QColor clLiveFlow{200, 255, 200};
// The margin's mark of a rung whose listing was rewritten to match its diagram: amber, sound
// but worth a look, beside the red of a refused rung.
inline constexpr QColor clRungRewritten{230, 150, 0};

}  // namespace vornlet
