// The native Wayland saver: one full-output layer surface and one scene per output.
#pragma once

#include "shell/command_line.h"

// What RunLayerShell returns when asked to try (automatic) and the compositor has no
// layer shell: the caller then runs the full-screen window instead.
constexpr int kNoLayerShell = -1;

// Runs the saver until input, a signal or the compositor ends it; returns the exit
// status. automatic: chosen by the program for --fullscreen, not asked for.
int RunLayerShell(const CommandLine& cl, bool automatic);

// Whether --fullscreen should try the layer shell first: a Wayland session (or a
// locker's connection) and no video driver chosen by the user for SDL.
bool LayerShellWanted(const char* waylandDisplay, const char* waylandSocket, const char* sdlVideoDriver);
