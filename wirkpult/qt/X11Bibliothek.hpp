// The X11 halves' way to X: whether the toolkit runs on it, and the X client library, loaded at
// run time so that the library runs without X and builds without the X development files.
// Not on Windows.
#pragma once

namespace wirkpult::x11 {

// Whether the toolkit runs on X11 (Qt's xcb platform). Asked at run time: the same build runs
// under Wayland on another platform, and without an application there is none yet.
bool toolkitAufX11() noexcept;

// A function of the X client library (libX11.so.6), which is loaded at the first call and
// kept; nullptr where there is no such library or function.
void* funktion(const char* name) noexcept;

} // namespace wirkpult::x11
