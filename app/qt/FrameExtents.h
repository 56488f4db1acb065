#pragma once

#include <QMargins>

// The frame the window manager puts around an ordinary top-level window, known before the main
// window is mapped so that it is mapped at its final outer size. Asked for on X11
// (_NET_REQUEST_FRAME_EXTENTS); empty where the window manager does not say within a moment, or
// there is none to ask.
QMargins frameExtentsOfNewWindow();
