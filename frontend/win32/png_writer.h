// A PNG file of a surface, written without a picture library (the Windows build has
// none): 8-bit RGB, the image data in stored (uncompressed) deflate blocks. Readers see
// the same pixels as in the Linux build's compressed snapshot.
#pragma once

#include <string>

class Surface;

// The whole file's bytes.
std::string EncodePng(const Surface& surface);
