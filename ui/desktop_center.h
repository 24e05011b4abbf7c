#pragma once

// Where the program's windows and message boxes go each time they are shown:
// the top-left corner of the whole window, frame included, at the point that
// would centre the client area alone. So a framed window reaches a little
// further right and down than exact centring would. A window calls this just
// before it is shown.

class QPoint;
class QSize;
class QWidget;

namespace trunkwise {

// The frame corner for a window whose client area is clientSize, on the
// primary screen: half the free space, rounded down and never negative.
QPoint DesktopCenter(const QSize& clientSize);

// Moves a hidden top-level window's frame corner to DesktopCenter of its
// client size. Before the first show the window manager places the frame; on
// later shows the frame seen before is allowed for.
void PlaceAtDesktopCenter(QWidget& window);

} // namespace trunkwise
