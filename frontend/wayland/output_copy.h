// The start picture of an output where the compositor copies outputs for clients
// (zwlr_screencopy_manager_v1, sway) and the user allows the desktop to be shown. Off by
// default: a saver may run over a locked screen, which must never show the desktop.
#pragma once

#include <string>

#include "platform/surface.h"

class WaylandDisplay;
struct WaylandOutput;

// The user's permission: the key "Show Desktop" in the group [Wayland] of the settings
// file (true or 1 allows it); false when the file, the group or the key is missing.
bool DesktopCopyAllowed(const std::string& settingsFile);

// Copies what output shows now into picture (its own size, the scene's channel order).
// False when the compositor has no copy interface or refuses.
bool CopyOutput(WaylandDisplay* display, WaylandOutput* output, Surface* picture);
