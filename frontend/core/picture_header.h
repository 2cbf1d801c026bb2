// The size of a picture file, read from its header before anything is decoded, and the
// limit on what the saver will decode: a picture is read whole into memory, so a
// header claiming a giant size must be refused before the decoder allocates for it.
#pragma once

#include <cstdint>
#include <string>

constexpr int64_t kMaxPictureSide = 16384;        // pixels on either side
constexpr int64_t kMaxPicturePixels = 256000000;  // 256 megapixels in all

enum class PictureFormat { Unknown, Png, Jpeg, Bmp, Gif, Tiff, Webp };

// The format a file name's extension names (any case), Unknown for any other: the
// pictures the saver reads, one list for the image folder and the header reader.
PictureFormat PictureFormatOfName(const std::string& name);

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;  // what the first bytes say the file is
    int64_t width = 0;                              // as the header states it
    int64_t height = 0;                             // as the header states it, always positive
};

// Reads the header of the picture at path. False with a one-line reason (no program
// name, no path) when the file cannot be opened, is not a PNG, JPEG, BMP, GIF, TIFF or
// WebP picture, has no readable size, or is shorter than its uncompressed BMP header
// says. A GIF's size is the larger of its screen and its first picture, as either may
// be what is decoded.
bool ReadPictureHeader(const std::string& path, PictureHeader* header, std::string* reason);

// True when a picture of width x height may be decoded; otherwise reason says why.
bool PictureSizeAllowed(int64_t width, int64_t height, std::string* reason);
