// ImageList1, the shared 16 x 16 pictures of the toolbars, menus, project tree and command
// window, addressed by index and drawn by the program on first use.
#pragma once

#include <QIcon>
#include <QImage>

namespace vornlet {

inline constexpr int ImageListSize = 16;
inline constexpr int ImageListCount = 46;

// The picture at index; a transparent picture for an index no control uses, a null image
// outside 0 .. ImageListCount - 1. Needs the application object (texts use fonts).
const QImage& ImageList1Picture(int index);

// The same picture as an icon for buttons, menu entries and tree items.
QIcon ImageList1(int index);

}  // namespace vornlet
