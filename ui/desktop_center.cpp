#include "ui/desktop_center.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace trunkwise {

namespace {

int HalfOfFreeSpace(int screenExtent, int clientExtent) {
    return std::max(0, (screenExtent - clientExtent) / 2);
}

} // namespace

QPoint DesktopCenter(const QSize& clientSize) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    return {HalfOfFreeSpace(screen.width(), clientSize.width()),
            HalfOfFreeSpace(screen.height(), clientSize.height())};
}

void PlaceAtDesktopCenter(QWidget& window) {
    // Unlike setGeometry, which places the client area, move() places the
    // frame, as long as the native window has not yet been created or has
    // been mapped once.
    window.move(DesktopCenter(window.size()));
}

} // namespace trunkwise
