// Entry points of the program's front ends; main() picks one by the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "shell/command_line.h"
#include "shell/output_file.h"

int RunHeadless(const CommandLine& cl);
int RunSaverWindow(const CommandLine& cl);  // Window, FullScreen and Embedded modes
// The settings dialog, in the vandrel-settings program (GTK).
int RunConfigDialog(const CommandLine& cl);
// vandrel --config: replaces this process by vandrel-settings with the same arguments;
// returns only when it cannot.
int StartConfigDialog(char** argv);

// Picture files, through SDL2_image. LoadPicture scales the picture to fit w x h
// (keeping its shape, centred on black); both return false with a message in error.
bool LoadPicture(const std::string& path, int w, int h, Surface* out, std::string* error);
// The picture at its own size (a random picture from XScreenSaver's image folder), or
// where its format decodes smaller cheaply (JPEG), as small as still covers coverW x
// coverH; 0 x 0 = its own size.
bool LoadPictureAsIs(const std::string& path, int coverW, int coverH, Surface* out, std::string* error);
inline bool LoadPictureAsIs(const std::string& path, Surface* out, std::string* error) {
    return LoadPictureAsIs(path, 0, 0, out, error);
}
// One of pictures, starting at pick (modulo their count): a damaged one is passed over
// for the next in order, at most 8 tried. said gets one line for each that failed.
bool LoadOnePictureOf(const std::vector<std::string>& pictures, uint32_t pick, int coverW, int coverH, Surface* out,
                      std::string* said);
bool SavePng(const Surface& surface, const std::string& path, std::string* error);
// The same to a target already checked (FindOutputTarget); messages call it name.
bool SavePng(const Surface& surface, const OutputTarget& target, const std::string& name, std::string* error);
