// JPEG pictures decoded by libjpeg directly, so they can be decoded at a half, a quarter
// or an eighth of their size: a photo far larger than the screen costs what the screen
// needs, not what the photo holds.
#pragma once

#include <SDL.h>

#include <string>

struct PictureNeed;

// Decodes the JPEG at path, reduced as far as need allows, into 0x00BBGGRR pixels
// (SDL_PIXELFORMAT_XBGR8888). Refuses a picture whose decoding would cost more than
// need allows (a progressive JPEG holds all of its coefficients while it is decoded).
// Null with a one-line reason (no program name, no path) on failure; handled is false
// when the picture is one this decoder leaves to SDL_image (CMYK).
SDL_Surface* DecodeJpeg(const std::string& path, const PictureNeed& need, bool* handled, std::string* reason);
