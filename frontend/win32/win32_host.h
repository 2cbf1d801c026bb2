// The Win32 host's modes, each run to its end on the calling thread. Only the host's own
// files include this (and windows.h); the scene and the dialogs' logic are reached
// through scene_bridge.h and dialog_bridge.h.
#pragma once

#include <windows.h>

// The monitor's effective dots an inch (96 at 100 %).
double MonitorDpi(HMONITOR monitor);

// /s: full screen over every monitor until the user moves, clicks or types.
int RunFullScreen(HINSTANCE instance);
// /p HWND: inside a child of the preview window, until that window goes.
int RunPreview(HINSTANCE instance, HWND parent);
// /c[:HWND] or nothing: the configuration dialog, owned by the window (or by none).
int RunConfigure(HINSTANCE instance, HWND owner);
